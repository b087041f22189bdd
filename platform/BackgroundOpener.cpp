/*
 * Opens a URL by launching a detached process, the given application first and xdg-open as the
 * fallback, and reports whether one of them started.
 */
#include "platform/BackgroundOpener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <unistd.h>

namespace vo {

namespace {

bool startDetached(const QString& program, const QString& url) {
    QProcess process;
    process.setProgram(program);
    process.setArguments({url});
    // With all three streams on the null device, the child neither reads our input nor writes into
    // our output.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // startDetached gives the child its own session, so it outlives us and never owns our terminal.
    return process.startDetached();
}

class ProcessBackgroundOpener final : public BackgroundOpener {
public:
    explicit ProcessBackgroundOpener(std::filesystem::path appBinary) : appBinary_(std::move(appBinary)) {}

    void openInBackground(const std::string& url, std::function<void(bool)> done) override {
        const QString u = QString::fromStdString(url);
        bool started = false;
        if (!appBinary_.empty() && ::access(appBinary_.c_str(), X_OK) == 0) {
            started = startDetached(QString::fromStdString(appBinary_.string()), u);
        }
        // Only a failed launch leads here; a program that starts and then fails is not followed by
        // xdg-open.
        if (!started) started = startDetached(QStringLiteral("xdg-open"), u);
        // The zero timer calls done from the main event loop, so it can't run before
        // openInBackground has returned.
        QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), started]() {
            if (done) done(started);
        });
    }

private:
    std::filesystem::path appBinary_;
};

} // namespace

std::unique_ptr<BackgroundOpener> makeProcessBackgroundOpener(const std::filesystem::path& appBinary) {
    return std::make_unique<ProcessBackgroundOpener>(appBinary);
}

} // namespace vo
