/*
 * Locates the JSON configuration file, lays its content over the defaults and writes it back.
 * load() answers each failure with plain defaults and a warning, while saveMode() stops with an
 * error, since carrying on would overwrite settings it could not read. Both writers end in
 * writeAtomically(), which replaces the target only once the new text is complete.
 */
#include "engine/config/ConfigLoader.h"

#include "engine/PulseLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vo {

using nlohmann::json;

namespace {

QString qpath(const std::string& path) { return QString::fromStdString(path); }

std::string homeFolder(const Environment& environment) {
    if (const auto home = environment.find("HOME"); home != environment.end()) return home->second;
    return QDir::homePath().toStdString();
}

std::string invalidWarning(const std::string& path, const std::string& description) {
    return "invalid config at " + path + " (" + description + "); using defaults";
}

ConfigError fileError(const QString& description) { return ConfigError{"file", 0, description.toStdString()}; }

// Makes the folder and writes `text` aside, then moves it into place.
std::optional<ConfigError> writeAtomically(const std::string& path, const std::string& text) {
    const QFileInfo info(qpath(path));
    // QSaveFile puts its temporary file beside the target, so the folder has to exist first;
    // mkpath also succeeds when it already does.
    if (!QDir().mkpath(info.absolutePath()))
        return fileError(QStringLiteral("cannot create the folder %1").arg(info.absolutePath()));
    QSaveFile file(qpath(path));
    if (!file.open(QIODevice::WriteOnly)) return fileError(file.errorString());
    // A short write, as on a full disk, counts as failure, and the previous file stays in place.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return fileError(file.errorString());
    }
    // Until this succeeds, `path` still holds the old content.
    if (!file.commit()) return fileError(file.errorString());
    return std::nullopt;
}

} // namespace

std::string ConfigLoader::configPath(const Environment& environment) {
    if (const auto chosen = environment.find("VIVAD_OZUV_CONFIG");
        chosen != environment.end() && !chosen->second.empty()) {
        std::string path = chosen->second;
        // substr(1) drops only the tilde: with HOME=/home/u, "~/a.json" becomes "/home/u/a.json".
        // A form such as "~other/a.json" is not expanded and stays a relative name.
        if (path == "~" || path.rfind("~/", 0) == 0) path = homeFolder(environment) + path.substr(1);
        return QFileInfo(qpath(path)).absoluteFilePath().toStdString();
    }
    return QDir(qpath(homeFolder(environment)))
        .filePath(QStringLiteral(".config/vivad-ozuv/config.json"))
        .toStdString();
}

ConfigLoader::LoadResult ConfigLoader::load(const std::string& path) {
    const PulseConfig defaults = PulseConfig::defaults();
    QFile file(qpath(path));
    if (!file.exists()) return LoadResult{defaults, std::nullopt, false};
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult{defaults, invalidWarning(path, file.errorString().toStdString()), false};
    // Checked before reading, so an oversized file costs no memory.
    if (file.size() > maxFileBytes)
        return LoadResult{defaults, invalidWarning(path, "the file is larger than 1 MiB"), false};
    // Asks for one byte more than the limit: if the file has grown since the size check, or
    // reports no true size, a result of 1048577 bytes shows it is too large without reading the
    // rest.
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return LoadResult{defaults, invalidWarning(path, file.errorString().toStdString()), false};
    if (bytes.size() > maxFileBytes)
        return LoadResult{defaults, invalidWarning(path, "the file is larger than 1 MiB"), false};
    if (bytes.isEmpty()) return LoadResult{defaults, std::string("config is empty; using defaults"), false};
    // The final `false` turns parse exceptions off; bad text comes back as a discarded value,
    // tested next.
    const json document = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (document.is_discarded()) return LoadResult{defaults, invalidWarning(path, "the text is not valid JSON"), false};
    std::string error;
    const auto fromFile = PulseConfig::fromJson(document, &error);
    if (!fromFile) return LoadResult{defaults, invalidWarning(path, error), false};
    return LoadResult{PulseConfig::merged(defaults, *fromFile), std::nullopt, true};
}

ConfigLoader::LoadResult ConfigLoader::loadAndLog(const std::string& path) {
    LoadResult result = load(path);
    if (result.warning) PulseLog::log(*result.warning);
    // The notes are taken from the merged configuration, so they name the values the engine will
    // really replace.
    for (const auto& note : result.config.outOfBoundsNotes()) PulseLog::log("config: " + note);
    return result;
}

std::string ConfigLoader::defaultConfigJSON() {
    // dump() throws when a string is not valid UTF-8; an empty object is still a readable
    // configuration.
    try {
        return PulseConfig::defaults().toJson().dump(2);
    } catch (const json::exception&) {
        return "{}";
    }
}

bool ConfigLoader::writeDefaultConfig(const std::string& path, bool overwrite, ConfigError* error) {
    // `error` is not touched here, so a caller can tell "already there" from a failed write by
    // clearing it beforehand.
    if (!overwrite && QFileInfo::exists(qpath(path))) return false;
    if (const auto failure = writeAtomically(path, defaultConfigJSON())) {
        if (error) *error = *failure;
        return false;
    }
    return true;
}

std::optional<ConfigError> ConfigLoader::saveMode(NotificationMode mode, const std::string& path) {
    // Stays an empty object for a missing or zero-byte file, which then ends up holding just the
    // mode.
    json object = json::object();
    QFile file(qpath(path));
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) return fileError(file.errorString());
        if (file.size() > maxFileBytes) return fileError(QStringLiteral("the file is larger than 1 MiB"));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) return fileError(file.errorString());
        if (!bytes.isEmpty()) {
            // The raw JSON is edited instead of a PulseConfig, because a round trip through that
            // type would drop members it does not know and values it rejects.
            json existing = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
            if (existing.is_discarded()) return ConfigError{"json", 0, "the existing config is not valid JSON"};
            if (!existing.is_object())
                return ConfigError{ConfigError::loaderDomain, 1, "existing config is not a JSON object"};
            object = std::move(existing);
        }
    }
    object["mode"] = std::string(rawValue(mode));
    std::string text;
    try {
        text = object.dump(2);
    } catch (const json::exception& failure) {
        // Writing "{}" instead would throw the user's other members away.
        return ConfigError{"json", 0, failure.what()};
    }
    // dump() ends without a line break, so the saved file gets one here.
    if (text.empty() || text.back() != '\n') text += '\n';
    return writeAtomically(path, text);
}

} // namespace vo
