#pragma once
#include "app/core/ShortcutsAction.h"

#include <optional>
#include <string_view>

namespace vo {

// The words a signal's "event" item may carry and the event each one names ("finished" is done, "waiting" is
// approval, "failed" is error, ...). Plain code without Qt: the URL grammar and the `vivad-ozuv trigger` command,
// which loads no GUI libraries, read event words from this one table. ASCII letters compare without case; the
// word is taken as given (callers trim it); the empty word names nothing.
std::optional<VeskEventAppEnum> eventForWord(std::string_view word);

} // namespace vo
