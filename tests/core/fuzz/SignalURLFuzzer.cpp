// libFuzzer entry for the signal URL intake: any bytes, read as a URL, must parse without a crash, a hang or
// undefined behaviour, and the parsed values must keep the grammar's promises.
#include "app/core/SignalIntake.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void check(const vo::SignalURL& parsed) {
    if (parsed.kind == vo::SignalURL::Kind::clear) {
        if (parsed.clear.agent) require(!parsed.clear.agent->empty());
        return;
    }
    if (parsed.kind != vo::SignalURL::Kind::signal) return;
    const vo::SignalRequest& s = parsed.signal;
    require(!s.agentKey.empty());
    require(s.event.has_value() != !s.rejectedEventWord.empty());
    // What can end up shown or stored is clean and small.
    auto clean = [](const std::string& text, std::size_t maxBytes) {
        return vo::withoutControlCharacters(text) == text && text.size() <= maxBytes;
    };
    require(clean(s.agentKey, 256));
    require(clean(s.rejectedEventWord, 200));
    if (s.name) require(clean(*s.name, vo::kMaxNameBytes));
    if (s.unknownSurfaceValue) require(clean(*s.unknownSurfaceValue, 200));
    if (s.unknownPaletteValue) require(clean(*s.unknownPaletteValue, 200));
    if (s.session) require(!s.session->empty() && s.session->size() <= 32);
    if (s.durationMs) require(*s.durationMs >= 300 && *s.durationMs <= 15000);
    if (s.colors) {
        require(s.colors->size() >= 2 && s.colors->size() <= 6);
        for (const auto& c : *s.colors) require(c.size() == 7 && c[0] == '#');
    }
    if (s.surfaces) require(!s.surfaces->empty() && s.surfaces->size() <= 4);
    require(!(s.surfaces && s.unknownSurfaceValue));
    require(!(s.palette && s.unknownPaletteValue));
    (void)vo::agentMatchKey(s.agentKey);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    // The first byte picks the frame: the raw text as a URL, or the rest as the query of a signal or clear URL,
    // so that the fuzzer spends its time inside the query grammar.
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    QString text;
    switch (data[0] % 4) {
    case 0: text = QString::fromUtf8(rest); break;
    case 1: text = QStringLiteral("vivadozuv://signal?") + QString::fromUtf8(rest); break;
    case 2: text = QStringLiteral("vivadozuv://dismiss?") + QString::fromUtf8(rest); break;
    default: text = QStringLiteral("VivadOzuv:?") + QString::fromLatin1(rest); break;
    }
    const vo::SignalURL parsed = vo::parseSignalURL(QUrl(text));
    check(parsed);
    (void)vo::parseSignalURL(text.toStdString());
    return 0;
}
