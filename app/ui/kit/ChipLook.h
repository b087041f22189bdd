#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// How a surface chip is drawn (QML: ChipLook.On, .Off, .OffInSurfaces): lit, plain, or dashed for a surface that is
// in the chip's event but switched off in Surfaces.
namespace ChipLook {
Q_NAMESPACE
QML_ELEMENT
enum Kind { On, Off, OffInSurfaces };
Q_ENUM_NS(Kind)
} // namespace ChipLook

} // namespace vo
