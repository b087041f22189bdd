#pragma once
#include "app/core/Model.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// "last-signal.json": the record of the most recent signal, so that the last outcome survives a restart.
namespace vo {

// The tolerant reader. Every key is optional (absent or null takes its default; "date" defaults to `now`,
// seconds since 2001). None when the data are no JSON object, a present key has the wrong JSON type (except
// "surfaces", which then reads as empty), or "id" is no UUID.
std::optional<LastSignal> decodeLastSignal(std::string_view bytes, double now);

// The file's text: indented, sorted keys; "agent", "session" and "warningNote" only when present.
std::string encodeLastSignal(const LastSignal& record);

// Writes the record atomically, creating the folder. Failures are swallowed: the record stays in memory and
// the file may keep the previous one.
void saveLastSignal(const LastSignal& record, const std::filesystem::path& file);

// Reads the record at start. A missing or unreadable file gives none and is left alone; a file that reads but
// cannot be decoded is moved to "<file>.corrupt" (a failed move, say an older copy in the way, is ignored) and
// gives none.
std::optional<LastSignal> loadLastSignal(const std::filesystem::path& file, double now);

// A UUID in the 8-4-4-4-12 hexadecimal form (either case, no braces); none for anything else.
std::optional<QUuid> parseUUIDString(std::string_view text);

} // namespace vo
