#pragma once
#include "app/core/DesktopEntryIcon.h"
#include "app/core/StorePorts.h"

#include <QIcon>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

namespace vo {

class ProcessTable;
class ScreenSource;
class WindowServer;
class FrontmostApplicationSource;

// The store's desktop on Linux: screens and notches from the screen seam, the presentation check and the
// frontmost application from X11 (through the alias table), the agent's window from the window locator, the
// trackpad cues from the engine's haptics (no device on Linux), and the application icon from the bundled images:
// the window icon, and the desktop entry's icon through the user's icon folder.
class LinuxStoreDesktop final : public DesktopPort {
public:
    struct Sources {
        const ScreenSource* screens = nullptr; // default: the system's
        const FrontmostApplicationSource* frontmost = nullptr;
        WindowServer* windows = nullptr;
        const ProcessTable* processes = nullptr;
        std::filesystem::path machineInfo = "/etc/machine-info";
        UserIconFolder* iconFolder = nullptr; // default: the user's XDG icon folder
    };
    LinuxStoreDesktop();
    explicit LinuxStoreDesktop(Sources sources);

    int screenCount() const override;
    bool anyScreenHasNotch() const override;
    bool isPresentingSystem() const override;
    std::optional<std::string> frontmostBundleIdentifier() const override;
    std::optional<std::uint32_t> chooseWindow(const std::optional<std::string>& bundleIdentifier,
                                              const std::optional<std::string>& termProgram,
                                              bool windowRequired) const override;
    void playDoneHaptic() override;
    void playTrackpadCue(HapticCue cue) override;
    bool hasHapticDevice() const override;
    std::string localizedHostName() const override;
    std::string processHostName() const override;
    bool applyIconImage(const std::string& resourceName) override;

    // The application icon of a finish's resource name ("hermes-glass", ...) in every size the application
    // carries; a null icon when the name has no images.
    static QIcon iconImage(const std::string& resourceName);
    // The bundled image of a finish's resource name at one of kIconSizes, as a resource path (":/Icons/…");
    // empty when there is none.
    static QString iconImageFile(const std::string& resourceName, int size);
    // The bytes of that image; nothing when there is none.
    static std::optional<std::string> iconImageBytes(const std::string& resourceName, int size);
    static constexpr std::array<int, 8> kIconSizes{16, 24, 32, 48, 64, 128, 256, 512};

    // The pretty host name of a machine-info file ("PRETTY_HOSTNAME=…", quotes removed); empty when absent.
    static std::string prettyHostName(const std::string& machineInfoText);

private:
    Sources sources_;
    std::unique_ptr<UserIconFolder> ownIconFolder_;
    std::unique_ptr<DesktopEntryIcon> entryIcon_;
};

} // namespace vo
