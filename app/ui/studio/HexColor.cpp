#include "app/ui/studio/HexColor.h"

#include "engine/RGB.h"

namespace vo {

QColor colorFromHex(std::string_view text)
{
    const RGB rgb = RGB::fromHex(text).value_or(RGB::clamped(1, 1, 1));
    // The texts carry eight bits a channel; keep the colour in that form so it compares equal to its text.
    return QColor(QString::fromStdString(rgb.hexString()));
}

} // namespace vo
