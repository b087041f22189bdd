/*
 * Creates the desktop implementations of settings, alerts, folder panel, clipboard and opener, and
 * gathers pointers to them in one context that the hook functions take as an argument. The
 * constructor builds the owned objects first and fills the context from them afterwards. A copy of
 * the context still points at the same objects, so it must not be used once the HookBridgeServices
 * it came from is gone. The port class holds its own context and forwards the store's questions to
 * the free functions.
 */
#include "app/hooks/HookBridgeServices.h"

#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookEditing.h"
#include "app/hooks/HookGrants.h"
#include "platform/Alerts.h"
#include "platform/BackgroundOpener.h"
#include "platform/Clipboard.h"
#include "platform/FolderPanel.h"
#include "platform/UserDefaults.h"
#include "platform/UserHome.h"

#include <QCoreApplication>

namespace vo {

namespace {
// Qt knows the binary's path only while an application object exists; before that the result is an
// empty path, so construct the services after it.
std::filesystem::path applicationBinary() {
    if (!QCoreApplication::instance()) return {};
    return std::filesystem::path(QCoreApplication::applicationFilePath().toStdString());
}
} // namespace

HookBridgeServices::HookBridgeServices()
    : defaults_(makeSettingsUserDefaults()), alerts_(makeQtAlertPresenter()), folderPanel_(makeQtFolderPanel()),
      clipboard_(makeQtClipboard()), opener_(makeProcessBackgroundOpener(applicationBinary())) {
    // The environment has to be set before the home folder, because the sandbox check below reads
    // it.
    context_.environment = processEnvironment();
    // The folders the agent tools read are under the home they see, $HOME; inside a sandbox $HOME may point into
    // the sandbox, and the real home comes from the user database.
    context_.home = AgentHookBridge::isSandboxed(context_.environment) ? realHomeDirectory()
                                                                       : toolsHomeDirectory(context_.environment);
    context_.defaults = defaults_.get();
    context_.alerts = alerts_.get();
    context_.folderPanel = folderPanel_.get();
    context_.clipboard = clipboard_.get();
    context_.opener = opener_.get();
    context_.editors = &agentHookEditors();
    context_.appBinary = applicationBinary();
}

// Defined here because the header only forward-declares the platform classes, and unique_ptr needs
// the complete types to delete them.
HookBridgeServices::~HookBridgeServices() = default;

std::vector<StudioAgent> ContextHookBridgePort::detectInstalledAgents() {
    return AgentHookBridge::detectInstalledAgents(context_);
}

std::optional<std::string> ContextHookBridgePort::configPath(StudioAgent agent) const {
    return AgentHookBridge::storedConfigPath(context_, agent);
}

std::string ContextHookBridgePort::abbreviatedPath(const std::string& path) const {
    return AgentHookBridge::abbreviatedPath(context_, path);
}

void ContextHookBridgePort::forgetAgentAccess(StudioAgent agent) {
    AgentHookBridge::forgetAgentAccess(context_, agent);
}

} // namespace vo
