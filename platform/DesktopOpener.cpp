#include "platform/DesktopOpener.h"

#include <QProcess>

#include <unistd.h>

namespace vo {

namespace {

class XdgDesktopOpener final : public DesktopOpener {
public:
    void open(const QUrl& url, std::function<void(bool)> done) override {
        // No parent: the process object is released when the opener ends, never when the application quits, so a
        // browser the opener is still waiting for is not killed with it.
        auto* process = new QProcess;
        process->setProgram(QStringLiteral("xdg-open"));
        // The address travels as one argument; no shell reads it.
        process->setArguments({url.toString(QUrl::FullyEncoded)});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        // Its own session: a Ctrl+C in our terminal does not reach the browser it starts.
        process->setChildProcessModifier([] { ::setsid(); });
        auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
        const auto finish = [process, answer](bool opened) {
            if (*answer) {
                auto callback = std::move(*answer);
                *answer = nullptr;
                callback(opened);
            }
            process->deleteLater();
        };
        // A process that never started is never finished; a crash is finished too, with a crash status.
        QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) finish(false);
        });
        QObject::connect(process, &QProcess::finished, process, [finish](int exitCode, QProcess::ExitStatus status) {
            finish(status == QProcess::NormalExit && exitCode == 0);
        });
        process->start();
    }
};

} // namespace

std::unique_ptr<DesktopOpener> makeDesktopOpener() { return std::make_unique<XdgDesktopOpener>(); }

} // namespace vo
