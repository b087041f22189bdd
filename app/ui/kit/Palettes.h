#pragma once
#include <QColor>
#include <string>
#include <vector>

namespace vo {

struct GradientStop {
    double position = 0;
    QColor color;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// A palette bar's stops: the colours evenly from 0 to 1 in order; one colour is a solid bar; no colour is white.
std::vector<GradientStop> paletteBarStops(const std::vector<std::string>& colors);

// The canvas's accent colours from a palette's colour strings: the engine's agent defaults when the list is
// empty, each parsed (white for a string that does not parse).
std::vector<QColor> accentColors(const std::vector<std::string>& hexes);
// The first accent colour, or the brand sky when there is none.
QColor firstAccent(const std::vector<std::string>& hexes);
// The accent gradient: the accent colours evenly spaced; with fewer than two, the first accent to the brand blue.
std::vector<GradientStop> accentGradientStops(const std::vector<std::string>& hexes);

} // namespace vo
