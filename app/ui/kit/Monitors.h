#pragma once
#include "app/kinds/ViewKinds.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// Which screens the glow shows on, for QML (Monitors.All, .Cursor, .Main, .Window); defined with the preferences.
namespace MonitorsForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(vo::Monitors)
QML_NAMED_ELEMENT(Monitors)
} // namespace MonitorsForeign

} // namespace vo
