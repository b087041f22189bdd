#pragma once
// The built application run as a private user on the test's desktop: its own home, data, config and runtime
// folders, and the running instance stopped with the test.
#include "tests/engine/display/DesktopShots.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>

namespace vo::test {

namespace fs = std::filesystem;

inline const QString kBinary = QStringLiteral(VO_BINARY_DIR "/vivad-ozuv");

// A private user: home, data, config and runtime folders under one temporary folder.
struct PrivateUser {
    TempDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    PrivateUser() {
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "config");
        fs::create_directories(dir / "run");
        chmod((dir / "run").c_str(), 0700);
        env.insert("HOME", QString::fromStdString(dir.path().string()));
        env.insert("XDG_DATA_HOME", QString::fromStdString((dir / "data").string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((dir / "config").string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir / "run").string()));
        env.remove("DBUS_SESSION_BUS_ADDRESS");
    }
    fs::path socket() const { return dir / "run" / "vivad-ozuv" / "instance.sock"; }
    fs::path lastSignal() const { return dir / "data" / "Vivad Ozuv" / "last-signal.json"; }

    fs::path preferences_file() const { return dir / "data" / "Vivad Ozuv" / "preferences.json"; }

    static nlohmann::json objectIn(const fs::path& file) {
        auto j = nlohmann::json::parse(readFile(file), nullptr, false);
        return j.is_object() ? j : nlohmann::json::object();
    }
    nlohmann::json lastRecord() const { return objectIn(lastSignal()); }
    nlohmann::json preferences() const { return objectIn(preferences_file()); }

    std::string lastOutcome() const {
        auto j = lastRecord();
        return j.contains("outcome") && j["outcome"].is_string() ? j["outcome"].get<std::string>() : "";
    }

    // What the last run() wrote to its standard error: shown when a command fails, to tell why.
    mutable std::string lastErrors;
    int run(const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(kBinary, args);
        const bool finished = p.waitForFinished(kScreenWaitMs);
        lastErrors = p.readAllStandardError().toStdString();
        return finished ? p.exitCode() : -1;
    }
};

struct RunningApp {
    QProcess process;
    explicit RunningApp(const PrivateUser& user, const QStringList& args = {}) {
        process.setProcessEnvironment(user.env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(kBinary, args);
    }
    ~RunningApp() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) process.kill();
            process.waitForFinished(2000);
        }
    }
};

} // namespace vo::test
