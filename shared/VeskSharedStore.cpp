/*
 * Keeps the phone's packet lists, id lists and preferences as keys of one JSON object. Operations
 * hand withStoreLock a lambda, which finds the object freshly loaded, reads or edits its own key,
 * and returns true only when the result should be saved. Packet and id lists are rebuilt from
 * their readable elements, changed, cut to their limit and put back whole. Packet ids passed in as
 * text go through idText first, so different spellings of one id meet in the lists. Without a
 * folder the same lambdas work directly on an object in memory.
 */
#include "shared/VeskSharedStore.h"

#include "shared/CrashSafeFiles.h"

#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace vo::VeskSharedStore {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

const char* kRecent = "vesk.recent.packets";
const char* kPending = "vesk.pending.packets";
const char* kSeen = "vesk.seen.ids";
const char* kAcked = "vesk.acked.ids";
const char* kAckedLAN = "vesk.acked.lan";
const char* kPreferences = "vesk.phone.preferences";

// A function-local static is built at first use, and safely when several threads arrive together,
// so the store works even when called during static initialization.
std::mutex& storeLock() {
    static std::mutex lock;
    return lock;
}

// `chosen` tells "not looked yet" from "looked and found none": with chosen true, an empty folder
// is a settled answer that sends the store to memory.
struct Location {
    bool chosen = false;
    std::optional<fs::path> folder;
};

Location& location() {
    static Location where;
    return where;
}

// The content when there is no folder: this process's alone.
json& memoryContent() {
    static json content = json::object();
    return content;
}

// The group folder that every process of the application shares, under the user's data folder.
std::optional<fs::path> chooseFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return std::nullopt;
    std::error_code ec;
    const fs::path path = fs::path(data.toStdString()) / "vivad-ozuv" / "group";
    // An already existing folder is no error here. The error_code overloads keep file system
    // failures from throwing, so they end as "no folder".
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) return std::nullopt;
    return path;
}

// Called with the store lock held.
std::optional<fs::path> currentFolder() {
    Location& where = location();
    // The choice is made once and a failed one is kept too, so the store does not move from memory
    // to disk halfway through a run.
    if (!where.chosen) {
        where.folder = chooseFolder();
        where.chosen = true;
    }
    return where.folder;
}

json readContent(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return json::object();
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // The false argument turns off exceptions: broken text gives a discarded value, which is not
    // an object. An empty file, a truncated one and a top-level array therefore all end as {}.
    json content = json::parse(text, nullptr, false);
    return content.is_object() ? content : json::object();
}

// Replaced whole and crash-safe: a reader sees the old or the new content, never half of one. Private to the user.
void writeContent(const fs::path& file, const json& content) {
    std::string bytes;
    try {
        // Strict handling throws on a string that is not valid UTF-8. Returning then, before the
        // file is touched, keeps the previous content on disk.
        bytes = content.dump(-1, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception&) {
        return;
    }
    AtomicReplaceOptions options;
    options.mode = 0600u;
    std::error_code ec;
    replaceFileAtomically(file, bytes, options, ec);
}

// --- values inside a body ---

// Each element decoded on its own: one damaged packet is skipped, the rest of the list stays.
std::vector<CompanionSignalPacket> readPackets(const json& content, const char* key) {
    std::vector<CompanionSignalPacket> packets;
    auto it = content.find(key);
    if (it == content.end() || !it->is_array()) return packets;
    for (const json& element : *it) {
        if (!element.is_object()) continue;
        if (auto packet = CompanionSignalPacket::decoded(element.dump())) packets.push_back(std::move(*packet));
    }
    return packets;
}

// False when a packet cannot be written: then nothing is written.
bool writePackets(json& content, const char* key, const std::vector<CompanionSignalPacket>& packets) {
    // The list is built aside and assigned only once every packet has been encoded. A false return
    // thus leaves `content` as it was, which matters in memory mode, where edits take effect
    // without any write.
    json list = json::array();
    for (const auto& packet : packets) {
        const auto text = packet.encoded();
        if (!text) return false;
        // Parsed back so that the packet is stored as a nested object; readPackets skips an
        // element that is a plain string.
        list.push_back(json::parse(*text));
    }
    content[key] = std::move(list);
    return true;
}

std::vector<std::string> readIDs(const json& content, const char* key) {
    std::vector<std::string> ids;
    auto it = content.find(key);
    if (it == content.end() || !it->is_array()) return ids;
    for (const json& element : *it)
        if (element.is_string()) ids.push_back(element.get<std::string>());
    return ids;
}

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// For lists that append at the back, so the front holds the oldest entries. With limit 24 and 25
// entries, one is erased from the front; at 24 or fewer nothing happens.
template <typename T> void dropFront(std::vector<T>& list, std::size_t limit) {
    if (list.size() > limit) list.erase(list.begin(), list.begin() + std::ptrdiff_t(list.size() - limit));
}

// The canonical text of an id as the lists hold it; ids that do not parse are kept as given, so they never
// match a canonical entry by accident.
std::string idText(const std::string& packetID) { return canonicalUUID(packetID).value_or(packetID); }

// An id already listed keeps its place and causes no write. A new one goes to the back, and beyond
// acknowledgedLimit the oldest gives way.
void markInList(const char* key, const std::string& packetID) {
    const std::string text = idText(packetID);
    withStoreLock([&](json& content) {
        auto ids = readIDs(content, key);
        if (contains(ids, text)) return false;
        ids.push_back(text);
        dropFront(ids, acknowledgedLimit);
        content[key] = ids;
        return true;
    });
}

std::vector<std::string> parsedIDs(const std::vector<std::string>& texts) {
    std::vector<std::string> ids;
    for (const auto& text : texts)
        if (auto id = canonicalUUID(text)) ids.push_back(*id);
    return ids;
}

// Reading and erasing happen in one locked step, so an id marked by another process falls either
// before the take or after it, and is not erased unread. With nothing to hand out, the file is not
// rewritten.
std::vector<std::string> takeList(const char* key) {
    std::vector<std::string> ids;
    withStoreLock([&](json& content) {
        ids = parsedIDs(readIDs(content, key));
        if (ids.empty()) return false;
        content.erase(key);
        return true;
    });
    return ids;
}

} // namespace

std::optional<fs::path> folder() {
    std::lock_guard guard(storeLock());
    return currentFolder();
}

std::optional<fs::path> lockFileURL() {
    const auto where = folder();
    if (!where) return std::nullopt;
    return *where / lockFileName;
}

void useFolder(std::optional<fs::path> folderPath) {
    std::lock_guard guard(storeLock());
    // Marked as chosen even for an empty path; otherwise currentFolder would go and find the
    // default folder.
    location() = Location{true, std::move(folderPath)};
    // Content held in memory before the switch must not show up in the next folderless use.
    memoryContent() = json::object();
}

void withStoreLock(const std::function<bool(json& content)>& body) {
    // Also guards the folder choice and the memory content, which the file lock does not cover.
    // The mutex is not recursive, so a body that called another operation would deadlock here.
    std::lock_guard guard(storeLock());
    const auto where = currentFolder();
    if (!where) {
        // The result is ignored because the body has already edited the lasting object itself.
        body(memoryContent());
        return;
    }
    // The lock sits on a file of its own because each write replaces the store file: a lock on the
    // replaced file would not hold back a process opening the new one.
    const fs::path lockPath = *where / lockFileName;
    const fs::path storePath = *where / storeFileName;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    bool locked = false;
    if (fd >= 0) {
        int rc;
        // A signal can interrupt the wait for another process; that is no refusal, so the wait is
        // taken up again.
        do {
            rc = ::flock(fd, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        locked = rc == 0;
    }
    // Read only after the wait for the lock, so the body sees what the previous holder wrote. The
    // write below likewise comes before the unlock.
    json content = readContent(storePath);
    if (body(content)) writeContent(storePath, content);
    if (fd >= 0) {
        if (locked) ::flock(fd, LOCK_UN);
        ::close(fd);
    }
}

// Starts from the defaults and replaces them only after a complete decoding, so a missing key, a
// non-object or a failed decoding all return plain defaults.
VeskPhonePreferences loadPhonePreferences() {
    VeskPhonePreferences preferences;
    withStoreLock([&](json& content) {
        auto it = content.find(kPreferences);
        if (it != content.end() && it->is_object())
            if (auto decoded = VeskPhonePreferences::decoded(it->dump())) preferences = *decoded;
        return false;
    });
    return preferences;
}

void savePhonePreferences(const VeskPhonePreferences& preferences) {
    const auto text = preferences.encoded();
    if (!text) return;
    withStoreLock([&](json& content) {
        content[kPreferences] = json::parse(*text);
        return true;
    });
}

// The check and the insertion share one locked step, so of two processes handling the same packet
// one gets true. The list remembers 256 ids: once 256 newer ones have followed, an id counts as
// new again.
bool markSeen(const std::string& packetID) {
    const std::string text = idText(packetID);
    bool added = false;
    withStoreLock([&](json& content) {
        auto ids = readIDs(content, kSeen);
        if (contains(ids, text)) return false;
        ids.push_back(text);
        dropFront(ids, seenLimit);
        content[kSeen] = ids;
        added = true;
        return true;
    });
    return added;
}

bool hasSeen(const std::string& packetID) {
    bool seen = false;
    withStoreLock([&](json& content) {
        seen = contains(readIDs(content, kSeen), idText(packetID));
        return false;
    });
    return seen;
}

bool containsPacket(const std::string& packetID) {
    const std::string text = idText(packetID);
    bool found = false;
    withStoreLock([&](json& content) {
        auto has = [&](const char* key) {
            const auto packets = readPackets(content, key);
            return std::any_of(packets.begin(), packets.end(), [&](const auto& p) { return p.id == text; });
        };
        found = has(kPending) || has(kRecent);
        return false;
    });
    return found;
}

std::vector<CompanionSignalPacket> pendingPackets() {
    std::vector<CompanionSignalPacket> packets;
    withStoreLock([&](json& content) {
        packets = readPackets(content, kPending);
        return false;
    });
    return packets;
}

// Counts the packets that decode, so a damaged element in the file is not included.
std::size_t pendingCount() { return pendingPackets().size(); }

// A packet whose id is already waiting is ignored, and the earlier one keeps its content and
// place. In a full queue of 24, the 25th packet pushes out the oldest.
void enqueuePending(const CompanionSignalPacket& packet) {
    withStoreLock([&](json& content) {
        auto packets = readPackets(content, kPending);
        if (std::any_of(packets.begin(), packets.end(), [&](const auto& p) { return p.id == packet.id; })) return false;
        packets.push_back(packet);
        dropFront(packets, pendingLimit);
        return writePackets(content, kPending, packets);
    });
}

// Writes the list even when no id matched. Elements that readPackets could not decode disappear
// from the file with that write.
std::vector<CompanionSignalPacket> removePending(const std::string& packetID) {
    const std::string text = idText(packetID);
    std::vector<CompanionSignalPacket> remaining;
    withStoreLock([&](json& content) {
        remaining = readPackets(content, kPending);
        std::erase_if(remaining, [&](const auto& p) { return p.id == text; });
        return writePackets(content, kPending, remaining);
    });
    return remaining;
}

// The front is the oldest because enqueuePending appends. An empty queue gives nullopt and no
// write.
std::optional<CompanionSignalPacket> dequeuePending() {
    std::optional<CompanionSignalPacket> oldest;
    withStoreLock([&](json& content) {
        auto packets = readPackets(content, kPending);
        if (packets.empty()) return false;
        oldest = packets.front();
        packets.erase(packets.begin());
        return writePackets(content, kPending, packets);
    });
    return oldest;
}

void clearPending() {
    withStoreLock([&](json& content) {
        content[kPending] = json::array();
        return true;
    });
}

std::vector<CompanionSignalPacket> recentPackets() {
    std::vector<CompanionSignalPacket> packets;
    withStoreLock([&](json& content) {
        packets = readPackets(content, kRecent);
        return false;
    });
    return packets;
}

// Newest first, the reverse of the pending queue, so the cut is made at the back. A repeated id
// moves to the front with its new content; a new id on a full list makes 13 entries and the last
// is dropped.
void recordRecent(const CompanionSignalPacket& packet) {
    withStoreLock([&](json& content) {
        auto packets = readPackets(content, kRecent);
        std::erase_if(packets, [&](const auto& p) { return p.id == packet.id; });
        packets.insert(packets.begin(), packet);
        if (packets.size() > recentLimit) packets.resize(recentLimit);
        return writePackets(content, kRecent, packets);
    });
}

void markAcknowledged(const std::string& packetID) { markInList(kAcked, packetID); }
void markLANAcknowledged(const std::string& packetID) { markInList(kAckedLAN, packetID); }
std::vector<std::string> takeAcknowledgedIDs() { return takeList(kAcked); }
std::vector<std::string> takeLANAcknowledgedIDs() { return takeList(kAckedLAN); }

std::vector<std::string> acknowledgedIDs() {
    std::vector<std::string> ids;
    withStoreLock([&](json& content) {
        ids = parsedIDs(readIDs(content, kAcked));
        return false;
    });
    return ids;
}

// Removing the last id erases the key, leaving the same state as takeAcknowledgedIDs does. An id
// that is not listed causes no write.
void removeAcknowledged(const std::string& packetID) {
    const std::string text = idText(packetID);
    withStoreLock([&](json& content) {
        auto ids = readIDs(content, kAcked);
        if (!contains(ids, text)) return false;
        std::erase(ids, text);
        if (ids.empty())
            content.erase(kAcked);
        else
            content[kAcked] = ids;
        return true;
    });
}

} // namespace vo::VeskSharedStore
