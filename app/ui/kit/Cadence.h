#pragma once
#include "app/kinds/ViewKinds.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// How often the signal speaks, for QML (Cadence.Calm, .Lively, .FocusQuiet); defined with the preferences.
namespace CadenceForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(vo::Cadence)
QML_NAMED_ELEMENT(Cadence)
} // namespace CadenceForeign

} // namespace vo
