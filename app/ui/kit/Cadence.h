#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// How often the signal speaks, as a view names it (QML: Cadence.Calm, .Lively, .FocusQuiet): the cadence cards of
// the studio and of onboarding, and the calls that choose one. The preferences file keeps the raw words ("calm",
// "lively", "focusQuiet"); app/ui/store/CadenceOf.h converts to and from the store's cadence.
namespace Cadence {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Calm, Lively, FocusQuiet };
Q_ENUM_NS(Kind)
} // namespace Cadence

} // namespace vo
