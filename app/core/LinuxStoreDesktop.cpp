/*
 * Answers the store's questions about the desktop by passing them to replaceable sources, with the
 * system's own filling the gaps. Bundled icon images are looked up by finish name and size in the
 * compiled-in resources. The same lookup feeds the window icon and the desktop entry's icon, so
 * both draw on one set of images.
 */
#include "app/core/LinuxStoreDesktop.h"

#include "app/core/Model.h"
#include "app/core/ModelNames.h"
#include "engine/DisplayProfile.h"
#include "engine/PulseLog.h"
#include "engine/OverlayEtiquette.h"
#include "engine/TrackpadHaptics.h"
#include "engine/window/WindowLocator.h"
#include "platform/ApplicationAliases.h"
#include "platform/Environment.h"
#include "platform/FrontmostApplication.h"
#include "platform/HapticPerformer.h"
#include "platform/ProcessTable.h"
#include "platform/Screens.h"
#include "platform/X11WindowServer.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QSysInfo>

#include <fstream>
#include <sstream>

// Resources compiled into a static library must be registered by hand (outside any namespace).
static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace vo {

LinuxStoreDesktop::LinuxStoreDesktop() : LinuxStoreDesktop(Sources{}) {}

LinuxStoreDesktop::LinuxStoreDesktop(Sources sources) : sources_(std::move(sources)) {
    if (!sources_.screens) sources_.screens = &ScreenSource::system();
    if (!sources_.frontmost) sources_.frontmost = &FrontmostApplicationSource::system();
    if (!sources_.windows) sources_.windows = &X11WindowServer::system();
    if (!sources_.processes) sources_.processes = &LinuxProcessTable::shared();
    if (!sources_.iconFolder) {
        // DesktopEntryIcon keeps a reference to this folder. The owning member is declared before
        // entryIcon_ and is therefore destroyed after it.
        ownIconFolder_ = std::make_unique<XdgUserIconFolder>();
        sources_.iconFolder = ownIconFolder_.get();
    }
    std::vector<std::string> finishes;
    // Every finish is listed, not just the current one, so that a file written for an earlier
    // finish is still recognised as ours and can be replaced.
    for (IconFinish finish : kAllIconFinishes) finishes.push_back(iconResourceName(finish));
    entryIcon_ = std::make_unique<DesktopEntryIcon>(*sources_.iconFolder, &LinuxStoreDesktop::iconImageBytes,
                                                    std::move(finishes), iconResourceName(IconFinish::hermesGlass),
                                                    std::vector<int>(kIconSizes.begin(), kIconSizes.end()));
}

int LinuxStoreDesktop::screenCount() const { return static_cast<int>(sources_.screens->screens().size()); }

bool LinuxStoreDesktop::anyScreenHasNotch() const { return DisplayProfile::anyScreenHasNotch(*sources_.screens); }

bool LinuxStoreDesktop::isPresentingSystem() const {
    return OverlayEtiquette::isPresentingSystem(*sources_.frontmost, *sources_.screens, *sources_.windows);
}

std::optional<std::string> LinuxStoreDesktop::frontmostBundleIdentifier() const {
    const auto app = sources_.frontmost->frontmostApplication();
    // An application without an identifier counts as none, so callers never receive an empty
    // string.
    if (!app || app->bundleIdentifier.empty()) return std::nullopt;
    return app->bundleIdentifier;
}

std::optional<std::uint32_t> LinuxStoreDesktop::chooseWindow(const std::optional<std::string>& bundleIdentifier,
                                                             const std::optional<std::string>& termProgram,
                                                             bool windowRequired) const {
    const ProcessTable& processes = *sources_.processes;
    WindowSystem system{*sources_.windows, processes};
    WindowLocator::ChooseInputs inputs;
    inputs.bundleIdentifier = bundleIdentifier;
    inputs.termProgram = termProgram;
    // The application's own windows must not be chosen as the agent's.
    inputs.excludingPID = processes.ownPID();
    // The frontmost window is an acceptable substitute just when the caller cannot do without a
    // window.
    inputs.fallbackToFrontmost = windowRequired;
    // Only the owners of windows are named, never the whole process table (this runs on the GUI thread).
    inputs.identityOf = [](const ProcessTable::Names& names) {
        LinuxApplicationTraits traits;
        // The executable's name is preferred, and the command name stands in when it is empty.
        traits.processName = names.executable.empty() ? names.command : names.executable;
        return applicationIdentity(traits);
    };
    const auto chosen = WindowLocator::chooseWindow(system, inputs);
    if (!chosen) return std::nullopt;
    return chosen->windowID;
}

void LinuxStoreDesktop::playDoneHaptic() {
    TrackpadHaptics::performer().perform(HapticPattern::alignment, HapticPerformanceTime::now);
}

void LinuxStoreDesktop::playTrackpadCue(HapticCue cue) { TrackpadHaptics::play(cue, true); }

bool LinuxStoreDesktop::hasHapticDevice() const { return TrackpadHaptics::performer().hasDevice(); }

std::string LinuxStoreDesktop::prettyHostName(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = "PRETTY_HOSTNAME=";
        // Matches at the start of the line alone, so a commented or indented entry is passed over.
        // The first match decides, even when its value is empty.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        // Quotes go as a matching pair: "Desk" in quotes has 6 characters and keeps the 4 from
        // index 1. The length check stops a lone quote from being taken as both ends, and an
        // unmatched one stays in the value.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

std::string LinuxStoreDesktop::localizedHostName() const {
    std::ifstream in(sources_.machineInfo);
    // A missing or unreadable file gives the same empty answer as a file without the entry.
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return prettyHostName(text.str());
}

std::string LinuxStoreDesktop::processHostName() const { return QSysInfo::machineHostName().toStdString(); }

QString LinuxStoreDesktop::iconImageFile(const std::string& resourceName, int size) {
    // A static local is initialised once, on the first call, and the comma expression runs the
    // registration before yielding true. It must come before the lookup below, which would
    // otherwise find no resources.
    static const bool registered = (initIconResources(), true);
    (void)registered;
    // A name is a folder of the resources, never a path of its own.
    if (resourceName.empty() || resourceName.find_first_of("/.\\") != std::string::npos) return {};
    // For "hermes-glass" at 48 this gives ":/Icons/hermes-glass/48.png".
    const QString path = QStringLiteral(":/Icons/%1/%2.png").arg(QString::fromStdString(resourceName)).arg(size);
    return QFile::exists(path) ? path : QString();
}

std::optional<std::string> LinuxStoreDesktop::iconImageBytes(const std::string& resourceName, int size) {
    const QString path = iconImageFile(resourceName, size);
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll().toStdString();
}

QIcon LinuxStoreDesktop::iconImage(const std::string& resourceName) {
    QIcon icon;
    for (int size : kIconSizes) {
        const QString path = iconImageFile(resourceName, size);
        // Sizes without an image are skipped; if none is found the icon stays null, which
        // applyIconImage() takes as an unknown name.
        if (!path.isEmpty()) icon.addFile(path, QSize(size, size));
    }
    return icon;
}

bool LinuxStoreDesktop::applyIconImage(const std::string& resourceName) {
    const QIcon icon = iconImage(resourceName);
    // Checked before anything is changed, so a name without images leaves both the window icon and
    // the desktop entry's icon as they were.
    if (icon.isNull()) return false;
    QGuiApplication::setWindowIcon(icon);
    // The desktop entry's icon follows; a failure there leaves the window icon changed and is only logged.
    std::string error;
    if (!entryIcon_->apply(resourceName, error)) PulseLog::log("desktop entry icon: " + error);
    return true;
}

} // namespace vo
