/*
 * Stores string values in an INI file through QSettings. Reads come from the settings object, and
 * both changing calls end with a sync. The two factories differ only in how the file is chosen.
 */
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QStandardPaths>

namespace vo {

namespace {

class SettingsUserDefaults final : public UserDefaults {
public:
    explicit SettingsUserDefaults(const QString& path) : settings_(path, QSettings::IniFormat) {}

    std::optional<std::string> value(const std::string& key) const override {
        const QVariant v = settings_.value(QString::fromStdString(key));
        // A missing key comes back as an invalid variant, which keeps "not stored" apart from a
        // stored empty string.
        if (!v.isValid() || v.isNull()) return std::nullopt;
        return v.toString().toStdString();
    }

    void setValue(const std::string& key, const std::string& value) override {
        settings_.setValue(QString::fromStdString(key), QString::fromStdString(value));
        // Without sync() QSettings would write at a later time of its own choosing, and a crash
        // before that would lose the change.
        settings_.sync();
    }

    void remove(const std::string& key) override {
        // QSettings treats a slash as a group separator and removes whatever lies below the key
        // too: removing "a" also drops "a/b".
        settings_.remove(QString::fromStdString(key));
        settings_.sync();
    }

private:
    mutable QSettings settings_;
};

} // namespace

std::unique_ptr<UserDefaults> makeSettingsUserDefaults(const std::string& iniPath) {
    return std::make_unique<SettingsUserDefaults>(QString::fromStdString(iniPath));
}

std::unique_ptr<UserDefaults> makeSettingsUserDefaults() {
    // GenericConfigLocation honours $XDG_CONFIG_HOME and defaults to ~/.config.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return makeSettingsUserDefaults((base + QStringLiteral("/vivad-ozuv/vivad-ozuv.ini")).toStdString());
}

} // namespace vo
