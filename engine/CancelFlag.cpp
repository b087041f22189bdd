#include "engine/CancelFlag.h"

namespace vo {

CancelFlag& CancelFlag::shared() {
    // Never destroyed: readers on other threads may still poll it while the process exits.
    static CancelFlag* const flag = new CancelFlag;
    return *flag;
}

} // namespace vo
