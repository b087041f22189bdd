#pragma once
#include "app/kinds/ViewKinds.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// A glow surface, for QML (Surface.Bezel, .Notch, .Pointer, .Window); defined with the preferences.
namespace SurfaceForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(vo::Surface)
QML_NAMED_ELEMENT(Surface)
} // namespace SurfaceForeign

} // namespace vo
