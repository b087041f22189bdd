#pragma once
#include <QImage>

namespace vo::AuroraPainter {

// Box-blurs the alpha and colour channels of a premultiplied image in place: three passes approximate a
// Gaussian of about `radius` pixels.
void blur(QImage& image, int radius);

} // namespace vo::AuroraPainter
