#pragma once
#include "app/kinds/ViewKinds.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// An application icon finish, for QML (Finish.HermesGlass, ...); defined with the preferences.
namespace FinishForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(vo::Finish)
QML_NAMED_ELEMENT(Finish)
} // namespace FinishForeign

} // namespace vo
