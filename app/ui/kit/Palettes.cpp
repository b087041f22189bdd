/*
 * Turns lists of colour strings into parsed colours and evenly spaced gradient stops. Both
 * gradient functions end in evenStops, and the accent functions share accentColors, so an empty
 * list gets the same defaults in each of them.
 */
#include "app/ui/kit/Palettes.h"

#include "app/ui/kit/ColorText.h"
#include "engine/Preset.h"

namespace vo {

namespace {

std::vector<GradientStop> evenStops(const std::vector<QColor>& colors) {
    std::vector<GradientStop> stops;
    // A single colour would make last zero and the division below 0 / 0, so it is placed at both
    // ends instead. Three colours land at 0, 0.5 and 1.
    if (colors.size() == 1) return {{0.0, colors[0]}, {1.0, colors[0]}};
    const double last = double(colors.size() - 1);
    for (std::size_t i = 0; i < colors.size(); ++i) stops.push_back({double(i) / last, colors[i]});
    return stops;
}

const QColor& brandSky() {
    static const QColor sky = colorFromHex("#38BDF8");
    return sky;
}

} // namespace

std::vector<GradientStop> paletteBarStops(const std::vector<std::string>& colors) {
    std::vector<QColor> parsed;
    for (const std::string& text : colors.empty() ? std::vector<std::string>{"#FFFFFF"} : colors)
        parsed.push_back(colorFromHex(text));
    return evenStops(parsed);
}

std::vector<QColor> accentColors(const std::vector<std::string>& hexes) {
    std::vector<QColor> colors;
    for (const std::string& text : hexes.empty() ? Preset::agentDefaultColors() : hexes)
        colors.push_back(colorFromHex(text));
    return colors;
}

QColor firstAccent(const std::vector<std::string>& hexes) {
    const std::vector<QColor> colors = accentColors(hexes);
    return colors.empty() ? brandSky() : colors.front();
}

std::vector<GradientStop> accentGradientStops(const std::vector<std::string>& hexes) {
    std::vector<QColor> colors = accentColors(hexes);
    // A gradient needs two ends, so a single accent runs from itself at 0 to the fixed blue at 1.
    if (colors.size() < 2) colors = {firstAccent(hexes), colorFromHex("#0A84FF")};
    return evenStops(colors);
}

} // namespace vo
