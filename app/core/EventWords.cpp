/*
 * Lowercases a copy of the word and scans a small constant table row by row, returning the event
 * of the row that holds it.
 */
#include "app/core/EventWords.h"

#include <array>
#include <cctype>
#include <string>

namespace vo {

std::optional<VeskEventAppEnum> eventForWord(std::string_view word) {
    struct Synonyms {
        VeskEventAppEnum event;
        std::array<std::string_view, 6> words;
    };
    // A row has six places; a shorter one is padded with an empty string, which the lookup skips.
    static constexpr Synonyms table[] = {
        {VeskEventAppEnum::done, {"done", "finish", "finished", "complete", "completed", "success"}},
        {VeskEventAppEnum::approval, {"approval", "approve", "attention", "waiting", "input", "needs-input"}},
        {VeskEventAppEnum::error, {"error", "fail", "failed", "failure", "blocked", ""}},
    };
    std::string lower(word);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.empty()) return std::nullopt;
    for (const auto& row : table)
        for (auto candidate : row.words)
            if (!candidate.empty() && candidate == lower) return row.event;
    return std::nullopt;
}

} // namespace vo
