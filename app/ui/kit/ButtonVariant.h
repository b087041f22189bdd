#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The looks of the studio's button (StudioButton's `variant`): QML names them ButtonVariant.Ghost, .Primary, .Quiet
// and .Gold.
namespace ButtonVariant {
Q_NAMESPACE
QML_ELEMENT
enum Kind {
    Ghost,   // a faint capsule with a hairline edge
    Primary, // the brand gradient
    Quiet,   // text only
    Gold,    // the gold gradient (the held preview)
};
Q_ENUM_NS(Kind)
} // namespace ButtonVariant

} // namespace vo
