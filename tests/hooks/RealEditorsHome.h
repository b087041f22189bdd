#pragma once
// A temporary home folder wired to the real editors and fake dialogs, for tests that run the connect and
// disconnect flows on real-shaped configuration files.
#include "app/hooks/HookBridgeFlows.h"
#include "app/hooks/HookEditing.h"
#include "platform/fakes/FakeBackgroundOpener.h"
#include "platform/fakes/FakeDialogs.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/TestSupport.h"

namespace vo::test {

struct RealEditorsHome {
    TempDir tmp;
    FakeUserDefaults defaults;
    FakeAlertPresenter alerts;
    FakeFolderPanel panel;
    FakeClipboard clipboard;
    FakeBackgroundOpener opener;
    HookBridgeContext ctx;
    RealEditorsHome() {
        ctx.home = tmp.path();
        ctx.defaults = &defaults;
        ctx.alerts = &alerts;
        ctx.folderPanel = &panel;
        ctx.clipboard = &clipboard;
        ctx.opener = &opener;
        ctx.editors = &agentHookEditors();
        ctx.appBinary = "/usr/bin/vivad-ozuv";
        ctx.hookScriptResource = "#!/bin/sh\nexit 0\n";
    }
    // A quiet connect, as connect-all runs it.
    HookBridgeResult connect(StudioAgent agent) {
        HookBridgeResult result;
        AgentHookBridge::connect(ctx, agent, false, true, [&](const HookBridgeResult& r) { result = r; });
        return result;
    }
    HookBridgeResult disconnect(StudioAgent agent) {
        HookBridgeResult result;
        AgentHookBridge::disconnectAgent(ctx, agent, [&](const HookBridgeResult& r) { result = r; });
        return result;
    }
};

} // namespace vo::test
