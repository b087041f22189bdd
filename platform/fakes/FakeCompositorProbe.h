#pragma once
#include "platform/Compositor.h"

namespace vo {

// A desktop that composites or not, as the test says.
class FakeCompositorProbe final : public CompositorProbe {
public:
    explicit FakeCompositorProbe(bool compositing = true) : compositing(compositing) {}
    bool compositing;
    bool isCompositing() const override { return compositing; }
};

} // namespace vo
