/*
 * Turns the record into JSON text and back, and moves that text to and from disk. Decoding checks
 * fields one at a time, and a wrong type found in a helper ends the whole attempt through a
 * private exception. Loading treats a file that cannot be read differently from one that reads but
 * does not decode.
 */
#include "app/core/LastSignalFile.h"

#include "app/core/AtomicFile.h"
#include "app/core/JsonFields.h"
#include "engine/Text.h"

namespace vo {
using nlohmann::json;

namespace {

// Lets optionalString() abandon the decoding from inside an expression; decodeLastSignal() catches
// it and gives none.
struct Unreadable {};

std::optional<std::string> optionalString(const json& o, const char* key) {
    const json* v = presentField(o, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) throw Unreadable{};
    return v->get<std::string>();
}

} // namespace

std::optional<QUuid> parseUUIDString(std::string_view text) {
    // The shape is checked by hand because QUuid::fromString also takes other forms, such as one
    // in braces.
    if (text.size() != 36) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (dash ? c != '-' : !hex) return std::nullopt;
    }
    const QUuid id = QUuid::fromString(QAnyStringView(QByteArrayView(text.data(), qsizetype(text.size()))));
    // A null result can mean a failed parse or a correctly written nil UUID, so the text itself
    // decides.
    if (id.isNull() && text != "00000000-0000-0000-0000-000000000000") return std::nullopt;
    return id;
}

std::optional<LastSignal> decodeLastSignal(std::string_view bytes, double now) {
    // With exceptions switched off, malformed text comes back as a discarded value.
    const json o = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (o.is_discarded() || !o.is_object()) return std::nullopt;
    try {
        LastSignal r;
        if (auto id = optionalString(o, "id")) {
            auto parsed = parseUUIDString(*id);
            if (!parsed) return std::nullopt;
            r.id = *parsed;
        } else {
            // The new id is random, so decoding the same text twice gives two different ids.
            r.id = QUuid::createUuid();
        }
        if (auto agent = optionalString(o, "agent")) r.agent = studioAgentFromRaw(*agent);
        r.agentLabel = optionalString(o, "agentLabel").value_or("Zovaz");
        const std::string event = optionalString(o, "event").value_or("done");
        // The comparison is exact, and any other word, "Approval" included, reads as done.
        r.event = event == "approval" ? VeskEventKind::approval
                  : event == "error"  ? VeskEventKind::error
                                      : VeskEventKind::done;
        r.paletteName = optionalString(o, "paletteName").value_or("");
        if (const json* v = presentField(o, "surfaces"); v && v->is_array()) {
            SurfaceList surfaces;
            bool allStrings = true;
            for (const auto& e : *v) {
                if (!e.is_string()) {
                    allStrings = false;
                    break;
                }
                // An unknown surface name is skipped, but one element that is not a string
                // discards the whole list: a known name followed by 3 leaves r.surfaces at its
                // default.
                if (auto s = auraSurfaceFromRaw(trimmedLowercased(e.get<std::string>()))) surfaces.push_back(*s);
            }
            if (allStrings) r.surfaces = std::move(surfaces);
        }
        if (const json* v = presentField(o, "date")) {
            if (!v->is_number()) return std::nullopt;
            r.date = v->get<double>();
        } else {
            r.date = now;
        }
        // An absent outcome keeps the record's default, while an unknown one becomes unavailable.
        if (auto outcome = optionalString(o, "outcome"))
            r.outcome = deliveryOutcomeFromRaw(*outcome).value_or(DeliveryOutcome::unavailable);
        r.session = optionalString(o, "session");
        r.warningNote = optionalString(o, "warningNote");
        if (r.warningNote && r.warningNote->empty()) r.warningNote.reset();
        return r;
    } catch (const Unreadable&) {
        return std::nullopt;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::string encodeLastSignal(const LastSignal& record) {
    // The replace handler substitutes invalid UTF-8 instead of throwing, so a label with broken
    // bytes can still be saved.
    return json(record).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void saveLastSignal(const LastSignal& record, const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = encodeLastSignal(record);
    } catch (const json::exception&) {
        return;
    }
    std::error_code ec;
    writeFileAtomically(file, bytes, ec);
}

std::optional<LastSignal> loadLastSignal(const std::filesystem::path& file, double now) {
    std::error_code ec;
    const auto bytes = readRegularFile(file, ec);
    if (!bytes) return std::nullopt;
    if (auto record = decodeLastSignal(*bytes, now)) return record;
    moveFileAside(file, ec, false);
    return std::nullopt;
}

} // namespace vo
