#pragma once
#include "engine/PointerPathHistory.h"
#include "engine/render/AuraLayout.h"

#include <QRectF>

namespace vo {

// The shader's trail of the pointer ribbon for an overlay item whose frame is `itemFrame`: the path's active nodes
// relative to the item's centre, newest first, with the bounds they light.
PointerTrailBuffer pointerTrailBuffer(const PointerPathHistory& path, const QRectF& itemFrame);

} // namespace vo
