/*
 * Stands in for the bridge to the agent tools, touching no file, process or desktop clipboard. A
 * test fills the public answer fields, drives a view or the agent actions, then reads the record
 * fields. A completion runs inside the call itself, after the call has been recorded, so its
 * effects are in place when the call returns. Nothing here clears the records: a test that shares
 * one fake across steps has to compare counts or look at the latest entry.
 */
#pragma once
// A scripted agent bridge: each flow answers with the result a test put in place, and every call is recorded.
#include "app/ui/agents/AgentBridge.h"

#include <deque>
#include <map>

namespace vo::test {

class FakeAgentBridge final : public AgentBridge {
public:
    // Scripted answers.
    std::map<StudioAgent, HookBridgeResult> connectResults;    // missing: cancelled
    std::map<StudioAgent, HookBridgeResult> disconnectResults; // missing: no completion (cancelled)
    // Handed over as it stands, whatever tools the caller asked to skip; a test that scripts a
    // skip leaves that tool out of here itself.
    AgentHookBridge::ConnectSummary detectedResults;
    bool linkOpens = true;
    bool clipboardAccepts = true;
    bool revealShows = true;
    bool sandboxed = false;
    std::vector<StudioAgent> installed;
    std::map<StudioAgent, std::filesystem::path> backups;
    std::vector<std::string> unsynced;
    AgentHookBridge::HermesProfilesSync syncAnswer;
    std::map<StudioAgent, bool> legacyHooks;

    // Records.
    struct ConnectCall {
        StudioAgent agent;
        bool chooseFolder;
        // Tells the two connect flows apart, since both append to the same vector and so keep
        // their common order.
        bool onboarding;
    };
    std::vector<ConnectCall> connects;
    std::vector<StudioAgent> disconnects;
    std::vector<StudioAgent> linkOpensFor;
    // One set for each connect-all, empty sets included, so the last entry belongs to the latest
    // run and an empty vector means none ran.
    std::vector<std::set<std::string>> connectAllSkips;
    std::optional<std::string> clipboard;
    std::vector<std::filesystem::path> revealed;
    int helperInstalls = 0;
    struct HarnessPrompt {
        std::optional<std::string> name;
        std::string palette;
        std::optional<std::vector<std::string>> colors;
    };
    std::vector<HarnessPrompt> harnessPrompts;

    // An unscripted tool reads as cancelled, so a forgotten entry never passes for a connection.
    HookBridgeResult resultFor(const std::map<StudioAgent, HookBridgeResult>& table, StudioAgent agent) const {
        const auto it = table.find(agent);
        return it == table.end() ? HookBridgeResult::cancelled() : it->second;
    }

    void connect(StudioAgent agent, bool chooseFolder, HookBridgeCompletion completion) override {
        connects.push_back({agent, chooseFolder, false});
        completion(resultFor(connectResults, agent));
    }
    void connectForOnboarding(StudioAgent agent, HookBridgeCompletion completion) override {
        connects.push_back({agent, false, true});
        completion(resultFor(connectResults, agent));
    }
    void connectDetected(const std::set<std::string>& skipped,
                         std::function<void(const AgentHookBridge::ConnectSummary&)> completion) override {
        connectAllSkips.push_back(skipped);
        completion(detectedResults);
    }
    void disconnect(StudioAgent agent, HookBridgeCompletion completion) override {
        disconnects.push_back(agent);
        const auto it = disconnectResults.find(agent);
        // Unlike connecting, an unscripted tool leaves the completion uncalled, so whatever the
        // caller does on completion never happens.
        if (it != disconnectResults.end()) completion(it->second);
    }
    void openTestSignal(StudioAgent agent, std::function<void(bool)> completion) override {
        linkOpensFor.push_back(agent);
        if (completion) completion(linkOpens);
    }
    std::vector<StudioAgent> detectInstalledAgents() override { return installed; }
    bool isSandboxed() override { return sandboxed; }
    std::optional<std::filesystem::path> backupFile(StudioAgent agent) override {
        const auto it = backups.find(agent);
        if (it == backups.end()) return std::nullopt;
        return it->second;
    }
    std::vector<std::string> unsyncedHermesProfiles() override { return unsynced; }
    AgentHookBridge::HermesProfilesSync syncHermesProfiles() override { return syncAnswer; }
    // The lookup adds a false entry for a tool not yet in the map, so an unscripted tool has no
    // legacy hook.
    bool legacyHookPresent(StudioAgent agent) override { return legacyHooks[agent]; }
    std::string abbreviatedPath(const std::string& path) override { return path; }
    bool installHookHelper() override {
        ++helperInstalls;
        return true;
    }
    std::string askAgentPrompt(StudioAgent agent) override { return "ask " + std::string(rawValue(agent)); }
    std::string customHarnessPrompt(const std::optional<std::string>& name, const std::string& palette,
                                    const std::optional<std::vector<std::string>>& colors) override {
        harnessPrompts.push_back({name, palette, colors});
        // No name with palette "sky" gives "harness (universal) sky"; the colours are found only
        // in the record.
        return "harness " + name.value_or("(universal)") + " " + palette;
    }
    std::string setupLine(StudioAgent agent) override {
        return "~/.vivad-ozuv/hook " + std::string(rawValue(agent)) + " done";
    }
    bool copyText(const std::string& text) override {
        // A refused copy returns before the record is touched, so the last accepted text stays.
        if (!clipboardAccepts) return false;
        clipboard = text;
        return true;
    }
    void revealFile(const std::filesystem::path& file, std::function<void(bool)> done) override {
        revealed.push_back(file);
        if (done) done(revealShows);
    }
};

} // namespace vo::test
