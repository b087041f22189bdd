/*
 * Holds the fixed palette table and resolves ids against it. The table is joined with the engine's
 * preset colours on first use and then kept unchanged, so references and pointers into it stay
 * valid while the program runs. Colour and name lookups canonicalize the id, handle the
 * pseudo-palettes, search the catalogue and only then fall back.
 */
#include "app/core/PaletteCatalog.h"

#include "engine/Preset.h"
#include "engine/RGB.h"
#include "engine/Text.h"

namespace vo {
namespace {

// An id the engine has no preset for takes the agent default colours, so building the catalogue
// needs no failure case.
std::vector<std::string> presetColors(std::string_view id) {
    if (auto preset = Preset::defaultPreset(id)) return preset->colors;
    return Preset::agentDefaultColors();
}

std::vector<PaletteChoice> buildCatalog() {
    struct Entry {
        const char* id;
        const char* name;
        const char* blurb;
        bool tray;
    };
    static const Entry entries[] = {
        {"hermes", "Zedaro Duz", "White, ice mist and electric blue.", true},
        {"antigravity", "Antigravity", "The full Google spectrum.", true},
        {"gemini", "Gemini Spectrum", "Google blue, lilac and sunlit gold.", false},
        {"claude", "Claude Warm", "Terracotta, coral and pale peach.", true},
        {"codex", "Codex Violet", "Blue, indigo and lavender.", true},
        {"grok", "Grok Chrome", "Obsidian, chrome and stark white.", true},
        {"approval", "Solar Gold", "Canary yellow for a waiting decision.", true},
        {"error", "Error Crimson", "Deep scarlet for things gone wrong.", false},
        {"custom", "Custom", "Mix your own colors.", true},
    };
    std::vector<PaletteChoice> catalog;
    for (const auto& e : entries) catalog.push_back({e.id, e.name, e.blurb, presetColors(e.id), e.tray});
    return catalog;
}

} // namespace

const std::vector<PaletteChoice>& PaletteChoice::catalog() {
    static const std::vector<PaletteChoice> catalog = buildCatalog();
    return catalog;
}

const std::vector<PaletteChoice>& PaletteChoice::trayPalettes() {
    // Holds copies of the marked entries; "gemini" and "error" are the two left out. Calling
    // catalog() here builds the full table first if nothing has asked for it yet.
    static const std::vector<PaletteChoice> tray = [] {
        std::vector<PaletteChoice> out;
        for (const auto& entry : catalog())
            if (entry.showInTray) out.push_back(entry);
        return out;
    }();
    return tray;
}

const PaletteChoice* PaletteChoice::lookup(std::string_view id) {
    for (const auto& entry : catalog())
        if (entry.id == id) return &entry;
    return nullptr;
}

std::string canonicalPaletteID(std::string_view id) { return trimmedLowercased(id); }

std::vector<std::string> paletteColors(std::string_view rawID, const std::vector<std::string>& customColors) {
    const std::string id = canonicalPaletteID(rawID);
    if (id == "agent") return Preset::agentDefaultColors();
    if (id == "custom") {
        std::vector<std::string> parsed;
        for (const auto& text : customColors)
            if (auto colour = RGB::fromHex(text)) parsed.push_back(colour->hexString());
        // One valid colour is enough here: of two texts with one refused by fromHex, the other is
        // returned alone. Only an empty result takes the defaults.
        return parsed.empty() ? Preset::defaultCustomColors() : parsed;
    }
    if (const auto* entry = PaletteChoice::lookup(id)) return entry->colors;
    return presetColors(rawID);
}

std::string paletteDisplayName(std::string_view rawID) {
    const std::string id = canonicalPaletteID(rawID);
    if (id == "agent") return "Zovaz Default";
    if (id == "custom") return "Custom";
    if (const auto* entry = PaletteChoice::lookup(id)) return entry->name;
    // An engine alias that is no catalogue id also ends here, so it glows in its preset's colours
    // under this name.
    return "Zedaro Duz";
}

std::pair<std::string, std::string> paletteSwatchPair(std::string_view id) {
    const auto colors = paletteColors(id, Preset::defaultCustomColors());
    if (colors.empty()) return {"#FFFFFF", "#FFFFFF"};
    // A palette of one colour gives the same value twice.
    return {colors.front(), colors.back()};
}

} // namespace vo
