#pragma once
#include "app/core/StorePorts.h"
#include "app/hooks/HookBridgeContext.h"

#include <memory>

namespace vo {

class AlertPresenter;
class BackgroundOpener;
class Clipboard;
class FolderPanel;
class UserDefaults;

// The hook bridge wired to the real desktop: the user's real home folder, the process environment, the
// application's user defaults, Qt dialogs, the clipboard, the background opener (this very binary, else xdg-open)
// and the configuration editors. The application keeps one for its whole life; flows copy its context.
class HookBridgeServices {
public:
    HookBridgeServices();
    ~HookBridgeServices();
    HookBridgeServices(const HookBridgeServices&) = delete;
    HookBridgeServices& operator=(const HookBridgeServices&) = delete;

    const HookBridgeContext& context() const { return context_; }

private:
    std::unique_ptr<UserDefaults> defaults_;
    std::unique_ptr<AlertPresenter> alerts_;
    std::unique_ptr<FolderPanel> folderPanel_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<BackgroundOpener> opener_;
    HookBridgeContext context_;
};

// What the store asks of the bridge, answered from a context.
class ContextHookBridgePort final : public HookBridgePort {
public:
    explicit ContextHookBridgePort(HookBridgeContext context) : context_(std::move(context)) {}
    std::vector<StudioAgent> detectInstalledAgents() override;
    std::optional<std::string> configPath(StudioAgent agent) const override;
    void forgetAgentAccess(StudioAgent agent) override;
    std::string abbreviatedPath(const std::string& path) const override;

private:
    HookBridgeContext context_;
};

} // namespace vo
