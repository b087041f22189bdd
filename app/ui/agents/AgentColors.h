#pragma once
#include <string>
#include <utility>
#include <vector>

// The colour rules the colour editors share: how their two colour wells start, and the palette grid's columns.
namespace vo {

// "#RRGGBB" of a colour text as the views draw it: white for a text that is no colour.
std::string drawnHex(const std::string& text);

// The two wells of an agent's colour popover, from the colours the agent glows in now: the first colour (else
// the accent), and the second (else the first lightened 55 % toward white); white for what does not parse.
std::pair<std::string, std::string> agentPopoverSeed(const std::vector<std::string>& colors);

// The two wells of a harness's appearance popover, from its stored custom colours.
std::pair<std::string, std::string> customPopoverSeed(const std::vector<std::string>& customColors);

// The wells after a palette pick: a catalogue palette shows its first and last colour (the saved custom colours
// stay saved); "custom" brings back the saved custom colours, or keeps the wells when fewer than two are saved.
std::pair<std::string, std::string> wellsAfterPalettePick(const std::string& paletteID,
                                                          const std::pair<std::string, std::string>& wells,
                                                          const std::vector<std::string>& savedCustom);

// The palette grid's column count: the wanted count when 2 or more, else one.
int paletteGridColumns(int wanted);

} // namespace vo
