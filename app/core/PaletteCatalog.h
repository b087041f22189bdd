#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The fixed catalogue of named palettes and the lookups that turn a palette id into colours and a name.
// Besides the catalogue ids there are two pseudo-palettes: "agent" (each agent glows in its own colours) and
// "custom" (the user's own colours, passed in by the caller).
namespace vo {

struct PaletteChoice {
    std::string id;
    std::string name;
    std::string blurb;
    std::vector<std::string> colors; // "#RRGGBB" in glow order
    bool showInTray = false;

    // The nine entries, in catalogue order; built once, never changed.
    static const std::vector<PaletteChoice>& catalog();
    // The catalogue entries shown in the studio's tray, in catalogue order.
    static const std::vector<PaletteChoice>& trayPalettes();
    // The entry whose id equals `id` exactly (case and white space matter), or null.
    static const PaletteChoice* lookup(std::string_view id);

    friend bool operator==(const PaletteChoice&, const PaletteChoice&) = default;
};

// A stored palette id in the form the lookups compare: trimmed of white space and line breaks and lower-cased,
// so that " Claude" glows and is named as "claude".
std::string canonicalPaletteID(std::string_view id);

// The colours to glow with for a palette id: "agent" the agent default colours; "custom" the given colours
// (parsed; invalid ones dropped; none left gives the default custom colours); a catalogue id its colours; an id
// the engine has a preset for (aliases included) the preset's colours; anything else the agent default colours.
std::vector<std::string> paletteColors(std::string_view id, const std::vector<std::string>& customColors);

// The name to show for a palette id: "Zovaz Default" for "agent", "Custom" for "custom", a catalogue entry's
// name, else "Zedaro Duz".
std::string paletteDisplayName(std::string_view id);

// The first and last colour of the palette (with the default custom colours for "custom"), for a swatch.
std::pair<std::string, std::string> paletteSwatchPair(std::string_view id);

} // namespace vo
