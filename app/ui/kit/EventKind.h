#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The event a view shows or asks the store about (QML: EventKind.Done, .Approval, .Error): the events room's rule
// cards and calls, the welcome step's chips. The preferences file, URLs and the phone keep the raw words ("done",
// "approval", "error"); app/ui/store/EventKindOf.h converts to and from the store's kind.
namespace EventKind {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Done, Approval, Error };
Q_ENUM_NS(Kind)
} // namespace EventKind

} // namespace vo
