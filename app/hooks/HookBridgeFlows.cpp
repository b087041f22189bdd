/*
 * Connects agent tools to the hook bridge, disconnects them, and re-applies hooks that are already
 * wired. A connect or disconnect is a run object on the heap that moves on through callbacks,
 * because folder panels and alerts may answer after the starting call has returned. The run finds
 * the tool's configuration file, lets the editors in the context compute the new text inside
 * editConfigFile, then updates the stored paths, the allowlist and the profiles. Connecting
 * several tools chains quiet runs one after another, while resyncing works straight through
 * without dialogs. Test signals go out separately, through the background opener.
 */
#include "app/hooks/HookBridgeFlows.h"

#include "app/hooks/ConfigFiles.h"
#include "app/hooks/CreatedConfigFiles.h"
#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookCommands.h"
#include "app/hooks/HookEditing.h"
#include "app/hooks/HookHelper.h"
#include "platform/Alerts.h"
#include "platform/BackgroundOpener.h"
#include "platform/Clipboard.h"
#include "platform/FolderPanel.h"

#include <memory>
#include <system_error>

namespace vo::AgentHookBridge {

namespace fs = std::filesystem;
using AgentHookEditors::lastPathComponent;

namespace {

// Used here for dialog wording; the allowlist itself is written by the editors.
constexpr const char* kAllowlistFileName = "shell-hooks-allowlist.json";

// A plain substring search: a marker counts wherever it stands in the text, even inside a comment
// or a longer word.
bool containsOwnMarker(const std::string& text) {
    for (std::string_view marker : kOwnEntryMarkers) {
        if (text.find(marker) != std::string::npos) return true;
    }
    return false;
}

// Without a presenter `done` runs before this function returns. Its -1 is no button's index, so
// callers that test for button 0 take their cancel path.
void showAlert(const HookBridgeContext& ctx, AlertRequest request, std::function<void(int)> done) {
    if (!ctx.alerts) {
        // Nobody to ask: the way out, as if the user had closed the alert.
        done(-1);
        return;
    }
    ctx.alerts->present(request, std::move(done));
}

// Buttons are answered by position, so in a two-button alert the first one, index 0, is the one
// that goes ahead.
AlertRequest informational(std::string message, std::string informative, std::vector<std::string> buttons = {"OK"}) {
    return {AlertRequest::Style::informational, std::move(message), std::move(informative), std::move(buttons)};
}

// One run of the connect flow. Kept alive by the callbacks that continue it.
struct ConnectRun : std::enable_shared_from_this<ConnectRun> {
    // A copy, so the run does not depend on the caller's context staying alive. The pointers
    // inside it are still borrowed and must outlive the run.
    HookBridgeContext ctx;
    StudioAgent agent;
    // Opens the folder panel even when the application is not sandboxed and could find the file by
    // itself.
    bool chooseFolder = false;
    // Leaves out the missing-folder, refusal and allowlist alerts. A sandboxed run still opens the
    // folder panel, quiet or not.
    bool quiet = false;
    HookBridgeCompletion completion;
    bool finished = false;

    // The first result wins: a second call is dropped, so the completion runs at most once. An
    // empty completion is allowed.
    void finish(const HookBridgeResult& result) {
        if (finished) return;
        finished = true;
        if (completion) completion(result);
    }

    // Settles which file to edit, then hands over to proceed. The target comes from the folder
    // panel, from the expected location, or from the expected location once the user has agreed to
    // create the folder.
    void start() {
        const bool sandboxed = isSandboxed(ctx);
        // The order of the tests matters: a sandboxed run does not try to install the helper,
        // while OpenCode does try but carries on if that fails.
        if (!sandboxed && !installHookHelper(ctx) && agent != StudioAgent::opencode) {
            // Every hook but OpenCode's plug-in runs the helper script: wiring a tool to a script that is not
            // there would report a connection that can never glow.
            finish(HookBridgeResult::failed(
                "Vivad Ozuv could not install its hook helper at ~/.vivad-ozuv/hook. Check that your home folder "
                "is available and try again. Nothing was changed."));
            return;
        }
        // Needs the run to be owned by a shared_ptr, as connect arranges. The captured copy keeps
        // the run alive once connect has returned.
        auto self = shared_from_this();
        if (sandboxed || chooseFolder) {
            chooseAgentFolder(ctx, agent, [self](std::optional<ChosenTarget> target) {
                if (!target) return self->finish(HookBridgeResult::cancelled());
                // The folder came from the panel, so access to it has to be saved before the file
                // is edited.
                self->proceed(*target, true);
            });
            return;
        }
        // Asked with false first; the same question is put with true further down, after the user
        // has agreed to create the folder.
        if (auto target = expectedConfigTarget(ctx, agent, false)) {
            proceed(*target, false);
            return;
        }
        // A quiet run may not ask about creating a folder, so a tool without one ends as cancelled
        // rather than failed.
        if (quiet) return finish(HookBridgeResult::cancelled());
        folderMissingAlert(ctx, agent, [self](bool create) {
            if (!create) return self->finish(HookBridgeResult::cancelled());
            auto target = expectedConfigTarget(self->ctx, self->agent, true);
            if (!target) return self->finish(HookBridgeResult::cancelled());
            self->proceed(*target, false);
        });
    }

    // Edits the configuration file, then does the follow-up work that depends on that edit having
    // succeeded. Each early return goes through finish or refuse, so the caller still gets a
    // result.
    void proceed(const ChosenTarget& target, bool grantFolder) {
        // Done before the edit, so a grant that cannot be saved leaves the configuration file
        // untouched.
        if (grantFolder && !saveFolderGrant(ctx, agent, target.selection)) {
            return finish(HookBridgeResult::failed("Vivad Ozuv could not save access to " +
                                                   lastPathComponent(target.selection) +
                                                   ". Choose the folder again and allow access."));
        }
        if (!ctx.editors) return finish(HookBridgeResult::failed(noEditorMessage()));

        bool legacyCLIDetected = false;
        AgentHookEditors::ConfigFileEdit edit;
        try {
            edit = AgentHookEditors::editConfigFile(target.file, [&](const std::optional<std::string>& text) {
                // Looks at the text as it was read, before applyHook changes it. The finding is
                // only reported in the result and does not stop the connect.
                legacyCLIDetected = AgentHookEditors::detectLegacyCLIHook(text);
                return ctx.editors->applyHook(text, agent, target.file);
            });
        } catch (const HookFileError& error) {
            // A file error has a message of its own that names the tool; other exceptions get the
            // general write failure below.
            return finish(
                HookBridgeResult::failed(AgentHookEditors::hookFileErrorMessage(error, hookAgentDisplayName(agent))));
        } catch (const std::exception&) {
            return finish(
                HookBridgeResult::failed("Vivad Ozuv could not write " + lastPathComponent(target.file) + "."));
        }

        const std::string& display = hookAgentDisplayName(agent);
        auto self = shared_from_this();
        // An unchanged file counts as success, so reconnecting a tool that is already wired still
        // refreshes the allowlist, the profiles and the stored path.
        switch (edit.outcome.kind) {
        case HookEditResult::Kind::unchanged:
        case HookEditResult::Kind::updated: break;
        case HookEditResult::Kind::malformed:
            return refuse(HookBridgeResult::malformedFile(edit.outcome.text),
                          informational("Nothing was changed",
                                        edit.outcome.text +
                                            "\n\nThe Ask Zovaz prompt is on your clipboard — paste it into " + display +
                                            " to wire it by hand."));
        case HookEditResult::Kind::conflict:
            return refuse(HookBridgeResult::conflict(edit.outcome.text),
                          informational(display + " already has its own hook",
                                        edit.outcome.text + "\n\nThe Ask Zovaz prompt is on your clipboard so "
                                                            "nothing has to be overwritten."));
        // Deleting the file is no valid answer to an install, so it is reported as a failure.
        case HookEditResult::Kind::deleteFile:
            return finish(HookBridgeResult::failed("Vivad Ozuv could not install the " + display + " hook."));
        }

        // Passes on the text from before the edit and whether anything was written. The disconnect
        // flow later asks createdByConnect about the same tool and file.
        noteConnectEdit(ctx, agent, target.file, edit.textRead, edit.wrote);
        if (agent == StudioAgent::opencode) ctx.editors->updateOpenCodeNpmSettings(target.file, true);
        bool changed = edit.wrote;
        bool allowlistUpdated = false;
        bool allowlistFailed = false;
        int profilesSynced = 0;
        if (agent == StudioAgent::hermes) {
            // Stays at its defaults when the user did not approve the allowlist update, so the
            // main folder then adds nothing to the flags below.
            HermesAllowlistUpdate main;
            if (target.updateAllowlist) main = ctx.editors->updateHermesAllowlist(target.selection, true);
            const HermesProfilesApplied profiles =
                ctx.editors->applyHermesProfiles(target.selection, target.updateAllowlist);
            allowlistUpdated = main.updated || profiles.allowlistUpdated;
            allowlistFailed = main.failed || profiles.allowlistFailed;
            profilesSynced = profiles.synced;
            // Work in the profiles counts as a change too: if the main file was already wired but
            // two profiles were written, `changed` goes from false to true.
            if (!changed) changed = profiles.written > 0;
        }
        saveConfigPath(ctx, target.file, agent);
        HookBridgeResult result = HookBridgeResult::connected(target.file.string(), changed, allowlistUpdated,
                                                              legacyCLIDetected, allowlistFailed, profilesSynced);
        // Needs both: a backup is reported only if this run also wrote the file.
        result.backupSaved = edit.wrote && edit.backup.has_value();
        if (quiet) return finish(result);
        // The result is held back until the alert is closed. When the allowlist did not fail there
        // is no alert and finish runs at once.
        hermesAllowlistAlert(ctx, allowlistFailed, agent, [self, result]() { self->finish(result); });
    }

    // The editor refused: the prompt that lets the agent wire itself goes on the clipboard, and the user is told.
    // A quiet run reports the refusal and leaves the clipboard alone.
    void refuse(const HookBridgeResult& result, AlertRequest alert) {
        // A sandboxed run has not asked for the helper before this point, since start skips it
        // there. Other runs ask a second time.
        installHookHelperAnyway(ctx);
        if (quiet) return finish(result);
        // Filled before the alert appears, because the alert's text says the prompt is already on
        // the clipboard.
        if (ctx.clipboard && ctx.editors) ctx.clipboard->setText(ctx.editors->askAgentPrompt(ctx, agent));
        auto self = shared_from_this();
        showAlert(ctx, std::move(alert), [self, result](int) { self->finish(result); });
    }

    std::string noEditorMessage() const {
        return "Vivad Ozuv could not install the " + hookAgentDisplayName(agent) + " hook.";
    }
};

// One run of the disconnect flow.
struct DisconnectRun : std::enable_shared_from_this<DisconnectRun> {
    HookBridgeContext ctx;
    StudioAgent agent;
    HookBridgeCompletion completion;

    // Tries the sources from the most specific to the least: the stored path, the expected
    // location, the saved folder grant, and last the folder panel. A sandboxed run starts at the
    // grant, because the first two would give a path without access to it.
    void start() {
        const bool sandboxed = isSandboxed(ctx);
        if (!sandboxed) {
            if (auto stored = storedConfigPath(ctx, agent)) {
                // The stored path is used as it stands, without validateSelection, and its parent
                // folder serves as the selection for the Hermes clean-up.
                const fs::path file(*stored);
                return run(file, file.parent_path());
            }
            if (auto target = expectedConfigTarget(ctx, agent, false)) return run(target->file, target->selection);
        }
        // Also reached outside the sandbox when neither earlier source gave a file. A grant whose
        // folder no longer validates falls through to the panel.
        if (auto granted = resolveBookmark(ctx, agent)) {
            HookSelection selection = AgentHookEditors::validateSelection(*granted, agent, &ctx);
            if (selection.kind == HookSelection::Kind::ready) return run(selection.fileURL, *granted);
        }
        auto self = shared_from_this();
        chooseAgentFolder(ctx, agent, [self](std::optional<ChosenTarget> target) {
            if (!target) return; // cancelled: nothing to report
            // The answer is ignored, unlike in the connect flow: the removal goes ahead whether or
            // not the grant could be saved.
            saveFolderGrant(self->ctx, self->agent, target->selection);
            self->run(target->file, target->selection);
        });
    }

    // Takes our entries out of the file and then drops the records kept for the tool. A file that
    // does not exist skips the edit but still gets the clean-up and a disconnected result.
    void run(const fs::path& file, const fs::path& selection) {
        std::error_code ec;
        // A file that cannot even be looked at is read (and reported as unreadable), never taken for absent.
        const bool present = fs::exists(file, ec) ||
                             (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory);
        // If the lookup fails with a permission error, exists answers false but `ec` is set to
        // something other than "not found", so `present` is true and the edit reports the problem.
        if (present) {
            if (!ctx.editors) {
                if (completion)
                    completion(HookBridgeResult::failed("Vivad Ozuv could not remove the " +
                                                        hookAgentDisplayName(agent) + " hook."));
                return;
            }
            // A file the connect created goes again when nothing of the user's is left in it, without a backup.
            const bool created = createdByConnect(ctx, agent, file);
            AgentHookEditors::ConfigFileEdit edit;
            try {
                // A deletion is allowed here, unlike in connect. A backup is made first except for
                // OpenCode's file and for files the connect created.
                edit = AgentHookEditors::editConfigFile(
                    file,
                    [&](const std::optional<std::string>& text) {
                        HookEditResult removed = ctx.editors->removeHook(text, agent, file);
                        // Turns an ordinary update into a deletion, and only for a file the
                        // connect created. An unchanged, malformed or conflict answer passes
                        // through as it is, so a refusal cannot end in a deleted file.
                        if (created && removed.kind == HookEditResult::Kind::updated &&
                            holdsNothingOfTheUsers(ctx, agent, file, removed.text))
                            return HookEditResult::deleteFile();
                        return removed;
                    },
                    {.allowDelete = true, .backupBeforeDelete = agent != StudioAgent::opencode && !created});
            } catch (const HookFileError& error) {
                if (completion)
                    completion(HookBridgeResult::failed(
                        AgentHookEditors::hookFileErrorMessage(error, hookAgentDisplayName(agent))));
                return;
            } catch (const std::exception&) {
                if (completion) {
                    completion(HookBridgeResult::failed("Vivad Ozuv could not write " + lastPathComponent(file) + "."));
                }
                return;
            }
            // A refusal ends the run here with an alert and without calling the completion. The
            // stored path and the creation record stay, so the disconnect can be tried again.
            if (edit.outcome.kind == HookEditResult::Kind::malformed ||
                edit.outcome.kind == HookEditResult::Kind::conflict) {
                const bool malformed = edit.outcome.kind == HookEditResult::Kind::malformed;
                showAlert(ctx,
                          informational(malformed ? "Nothing was changed" : "Nothing was removed", edit.outcome.text),
                          [](int) {});
                return;
            }
            if (created && edit.wrote && edit.outcome.kind == HookEditResult::Kind::deleteFile) {
                // The backup goes before the folders, since a folder that still held it would not
                // count as empty.
                removeOwnBackup(ctx, agent, file);
                removeEmptyFoldersAbove(ctx, agent, file);
            }
        }
        // Runs even when the configuration file was already gone, so settings kept outside it are
        // undone as well.
        if (agent == StudioAgent::opencode && ctx.editors) ctx.editors->updateOpenCodeNpmSettings(file, false);
        if (agent == StudioAgent::hermes && ctx.editors) {
            ctx.editors->updateHermesAllowlist(selection, false);
            ctx.editors->removeHermesProfiles(selection);
        }
        // Reached only after the edit succeeded or there was no file to edit. Forgetting earlier
        // would lose the path after a failed attempt, and createdByConnect must be asked before
        // its record is dropped.
        forgetAgentAccess(ctx, agent);
        forgetCreatedConfig(ctx, agent);
        if (completion) completion(HookBridgeResult::disconnected(file.string()));
    }
};

// Re-applies our hook to one file when it already carries one of our entries; answers whether the file held one
// (read and decoded). Failures are swallowed.
bool resyncFile(const fs::path& file, const std::function<HookEditResult(const std::optional<std::string>&)>& apply,
                std::optional<std::string>* seen = nullptr) {
    std::error_code ec;
    // A lookup that fails also answers false here, so such a file is skipped in silence, unlike in
    // the disconnect flow.
    if (!fs::exists(file, ec)) return false;
    bool carried = false;
    try {
        AgentHookEditors::editConfigFile(file, [&](const std::optional<std::string>& text) {
            carried = text && containsOwnMarker(*text);
            // Filled with the text from before the edit, and also when the file carries no entry
            // of ours.
            if (seen) *seen = text;
            // Without a marker the file is left alone, so a hook the user took out by hand does
            // not come back on a resync.
            if (!carried) return HookEditResult::unchanged(text.value_or(""));
            return apply(text);
        });
    } catch (const std::exception&) {
        // A backup that failed stops the write; a file that could not be read has no entry we know of.
    }
    // Set before the write is tried, so the answer stays true when the write itself fails.
    return carried;
}

// Moves our entry from hooks.json in the .grok folder to a file of its own in the hooks folder
// below it. `ctx.editors` must be set; resyncConnectedHooks returns early without it.
void migrateLegacyGrokHooks(const HookBridgeContext& ctx, const ChosenTarget& target) {
    const std::string path = target.file.string();
    static const std::string kNewFileSuffix = "/.grok/hooks/vivad-ozuv.json";
    // The length test comes first because the subtraction in the comparison would wrap around for
    // a path shorter than the suffix.
    if (path.size() < kNewFileSuffix.size() ||
        path.compare(path.size() - kNewFileSuffix.size(), kNewFileSuffix.size(), kNewFileSuffix) != 0) {
        return;
    }
    std::error_code ec;
    // Looks at the link itself, so a symbolic link whose target is missing still counts as
    // existing and is not written through.
    if (fs::exists(fs::symlink_status(target.file, ec))) return;
    // Two steps up, then down again: /home/u/.grok/hooks/vivad-ozuv.json leads to
    // /home/u/.grok/hooks.json.
    const fs::path legacy = target.file.parent_path().parent_path() / "hooks.json";
    if (!fs::exists(legacy, ec)) return;
    std::optional<std::string> legacyText;
    try {
        legacyText = AgentHookEditors::readConfigText(legacy);
    } catch (const HookFileError&) {
        return;
    }
    // An old file without our marker belongs to someone else, so there is nothing to move.
    if (!legacyText || !containsOwnMarker(*legacyText)) return;

    try {
        // The new file is written before the old entry is removed: an interruption in between
        // leaves the hook in both places rather than in neither.
        const auto created = AgentHookEditors::editConfigFile(target.file, [&](const std::optional<std::string>& text) {
            // Someone created the new file meanwhile: it is theirs, and the migration stops.
            if (text) return HookEditResult::unchanged(*text);
            return ctx.editors->applyHook(std::nullopt, StudioAgent::cursor, target.file);
        });
        if (!created.wrote) return;
    } catch (const std::exception&) {
        return;
    }
    // Stored before the old file is touched, so later runs look at the new file even if the
    // removal below fails.
    saveConfigPath(ctx, target.file, StudioAgent::cursor);
    try {
        AgentHookEditors::editConfigFile(legacy, [&](const std::optional<std::string>& text) {
            return ctx.editors->removeHook(text, StudioAgent::cursor, legacy);
        });
    } catch (const std::exception&) {
        // The new file carries the hook; the legacy entry stays until the next launch tries again.
    }
}

// The tools of one connect-all, connected one after the other.
struct ConnectBatch {
    HookBridgeContext ctx;
    std::vector<StudioAgent> todo;
    std::size_t next = 0;
    ConnectSummary summary;
    std::function<void(const ConnectSummary&)> completion;

    // Connects one tool and calls itself from that tool's completion, so two tools are not edited
    // at the same time and their dialogs cannot overlap. The captured pointer keeps the batch
    // alive between steps.
    static void runNext(const std::shared_ptr<ConnectBatch>& self) {
        if (self->next >= self->todo.size()) {
            // Moved out before the call, so the batch no longer holds whatever the callback
            // captured.
            if (auto done = std::move(self->completion)) done(self->summary);
            return;
        }
        // `next` advances before connectAgent is called, because a quiet connect can finish inside
        // that call and re-enter runNext at once.
        const StudioAgent agent = self->todo[self->next++];
        connectAgent(self->ctx, agent, [self, agent](const HookBridgeResult& result) {
            // Failed and cancelled tools are recorded too, and the batch goes on with the next
            // one.
            self->summary.emplace_back(agent, result);
            runNext(self);
        });
    }
};

// Picks the file by exact name: config.yaml wins when both exist, and config.yml is taken only
// when it stands alone. An empty or unreadable folder gives config.yaml, which resyncFile then
// skips if it does not exist.
fs::path hermesProfileConfigFile(const fs::path& profile) {
    std::error_code ec;
    bool yaml = false, yml = false;
    for (fs::directory_iterator it(profile, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == "config.yaml") yaml = true;
        if (name == "config.yml") yml = true;
    }
    return profile / (yaml ? "config.yaml" : yml ? "config.yml" : "config.yaml");
}

} // namespace

// Keeps asking until the user picks a folder that validates or gives up. Without a panel the
// answer is none, which callers treat as cancelled.
void chooseAgentFolder(const HookBridgeContext& ctx, StudioAgent agent,
                       std::function<void(std::optional<ChosenTarget>)> completion) {
    const StudioAgent tool = resolvedAgent(agent);
    if (!ctx.folderPanel) return completion(std::nullopt);
    const std::string& display = hookAgentDisplayName(tool);
    FolderPanelRequest request;
    request.title = "Connect " + display;
    request.message = "Choose the " + AgentHookEditors::expectedFolderDisplayNames(ctx, tool) +
                      " folder. Vivad Ozuv saves a backup before making any changes.";
    request.prompt = "Allow & Connect";
    // Relies on the candidate list holding at least one folder.
    request.startFolder = candidateFolderURLs(ctx, tool).front();
    if (tool == StudioAgent::hermes) {
        request.checkboxTitle =
            std::string("Also approve Vivad Ozuv in ") + kAllowlistFileName + " (for gateway sessions)";
        request.checkboxOn = true;
    }
    // Copied because the panel may answer after the caller's reference is gone; "Choose Again"
    // then starts over from this copy.
    const HookBridgeContext context = ctx;
    ctx.folderPanel->choose(request, [context, tool, completion](std::optional<FolderPanelChoice> choice) {
        if (!choice || choice->folder.empty()) return completion(std::nullopt);
        // The checkbox is offered for Hermes alone, so its state is ignored for the other tools.
        const bool updateAllowlist = tool == StudioAgent::hermes && choice->checkboxOn;
        HookSelection selection = AgentHookEditors::validateSelection(choice->folder, tool, &context);
        if (selection.kind == HookSelection::Kind::ready) {
            // Keeps the folder exactly as the user chose it, since that is what the grant is saved
            // for, next to the file that validation found in it.
            return completion(ChosenTarget{choice->folder, selection.fileURL, updateAllowlist});
        }
        AlertRequest alert{AlertRequest::Style::warning,
                           "That is not " + hookAgentDisplayName(tool) + "'s folder",
                           selection.message,
                           {"Choose Again", "Cancel"}};
        showAlert(context, alert, [context, tool, completion](int button) {
            if (button == 0) return chooseAgentFolder(context, tool, completion);
            completion(std::nullopt);
        });
    });
}

// Answers true only for the first button. Closing the alert, or having no presenter, counts as no,
// so no folder is created without consent.
void folderMissingAlert(const HookBridgeContext& ctx, StudioAgent agent, std::function<void(bool)> completion) {
    const StudioAgent tool = resolvedAgent(agent);
    const std::string& display = hookAgentDisplayName(tool);
    showAlert(ctx,
              informational(display + " folder not found",
                            "Vivad Ozuv did not find " +
                                abbreviatedPath(ctx, candidateFolderURLs(ctx, tool).front().string()) +
                                " yet. Create it and install the hook anyway?",
                            {"Create & Connect", "Cancel"}),
              [completion](int button) { completion(button == 0); });
}

// Calls `done` in both cases, directly when nothing failed and otherwise once the alert is closed,
// so the caller can put its last step there.
void hermesAllowlistAlert(const HookBridgeContext& ctx, bool allowlistFailed, StudioAgent agent,
                          std::function<void()> done) {
    if (!allowlistFailed) return done();
    const std::string& display = hookAgentDisplayName(resolvedAgent(agent));
    showAlert(ctx,
              informational("Hermes is wired, but its allowlist was not updated",
                            std::string("Vivad Ozuv could not write ") + kAllowlistFileName + " inside " + display +
                                "'s folder. This happens when the file was chosen instead of the folder, because the "
                                "sandbox only grants access to what you picked.\n\nReconnect once and choose the "
                                "~/.hermes folder itself to approve the command for gateway sessions."),
              [done](int) { done(); });
}

// Fills in the run before starting it, since start may finish before it returns. The local pointer
// ends with this call; from then on the waiting callbacks own the run.
void connect(const HookBridgeContext& ctx, StudioAgent agent, bool chooseFolder, bool quiet,
             HookBridgeCompletion completion) {
    auto run = std::make_shared<ConnectRun>();
    run->ctx = ctx;
    run->agent = resolvedAgent(agent);
    run->chooseFolder = chooseFolder;
    run->quiet = quiet;
    run->completion = std::move(completion);
    run->start();
}

// The quiet form, which connect-all uses for its steps.
void connectAgent(const HookBridgeContext& ctx, StudioAgent agent, HookBridgeCompletion completion) {
    connect(ctx, agent, false, true, std::move(completion));
}

void connectAgentWithFeedback(const HookBridgeContext& ctx, StudioAgent agent, bool chooseFolder,
                              HookBridgeCompletion completion) {
    connect(ctx, agent, chooseFolder, false, std::move(completion));
}

void connectAgentForOnboarding(const HookBridgeContext& ctx, StudioAgent agent, HookBridgeCompletion completion) {
    connect(ctx, agent, false, false, std::move(completion));
}

// The summary lists only the tools tried here; those already connected are left out. With nothing
// to do the completion still runs, with an empty summary.
void connectDetectedAgents(const HookBridgeContext& ctx, const std::set<std::string>& connectedAgentIDs,
                           std::function<void(const ConnectSummary&)> completion) {
    // In the sandbox each tool would open its own folder panel, so connect-all does nothing there.
    if (isSandboxed(ctx)) return completion({});
    std::vector<StudioAgent> todo;
    for (StudioAgent agent : detectInstalledAgents(ctx)) {
        if (!connectedAgentIDs.count(std::string(hookAgentKey(agent)))) todo.push_back(agent);
    }
    auto batch = std::make_shared<ConnectBatch>();
    batch->ctx = ctx;
    batch->todo = std::move(todo);
    batch->completion = std::move(completion);
    batch->runNext(batch);
}

void disconnectAgent(const HookBridgeContext& ctx, StudioAgent agent, HookBridgeCompletion completion) {
    auto run = std::make_shared<DisconnectRun>();
    run->ctx = ctx;
    run->agent = resolvedAgent(agent);
    run->completion = std::move(completion);
    run->start();
}

// Brings hooks that are already wired up to date without asking the user. Tools whose file no
// longer carries our entry are not wired again, and the notes are keyed by the IDs as they were
// passed in.
ResyncNotes resyncConnectedHooks(const HookBridgeContext& ctx, const std::set<std::string>& connectedAgentIDs) {
    ResyncNotes notes;
    // The sandbox test comes first so that a sandboxed application does not try to install the
    // helper. Without a helper or editors no file is touched.
    if (isSandboxed(ctx) || !installHookHelper(ctx) || !ctx.editors) return notes;
    const HookEditing& editors = *ctx.editors;
    for (const std::string& raw : connectedAgentIDs) {
        const std::optional<StudioAgent> found = AgentHookEditors::studioAgentFromRawValue(raw);
        if (!found) continue;
        const StudioAgent agent = *found;

        std::optional<ChosenTarget> target;
        if (auto stored = storedConfigPath(ctx, agent)) {
            // A stored path may be out of date, so it is checked again here; if it no longer fits,
            // the expected location is tried below.
            HookSelection selection = AgentHookEditors::validateSelection(fs::path(*stored), agent, &ctx);
            if (selection.kind == HookSelection::Kind::ready) {
                target = ChosenTarget{selection.fileURL.parent_path(), selection.fileURL, agent == StudioAgent::hermes};
            }
        }
        if (!target) target = expectedConfigTarget(ctx, agent, false);
        if (!target) continue;

        // Has to run before the resync, which then finds the entry in the new file instead of
        // skipping a file that is not there.
        if (agent == StudioAgent::cursor) migrateLegacyGrokHooks(ctx, *target);

        std::optional<std::string> seen;
        const bool carried = resyncFile(
            target->file,
            [&](const std::optional<std::string>& text) { return editors.applyHook(text, agent, target->file); },
            &seen);
        if (carried) {
            // Uses the text from before the re-apply, which resyncFile put in `seen`.
            if (auto note = editors.keptEntryNote(seen, agent)) notes[raw] = std::move(*note);
            if (agent == StudioAgent::opencode) editors.updateOpenCodeNpmSettings(target->file, true);
        }
        if (agent != StudioAgent::hermes) continue;
        if (carried) editors.updateHermesAllowlist(target->selection, true);
        // Profiles are checked even when the main file carries no entry, because each one has its
        // own configuration and may be wired alone.
        for (const fs::path& profile : editors.hermesProfileFolders(target->selection)) {
            const fs::path config = hermesProfileConfigFile(profile);
            const bool profileCarried = resyncFile(config, [&](const std::optional<std::string>& text) {
                return editors.applyHook(text, StudioAgent::hermes, config);
            });
            if (profileCarried) editors.updateHermesAllowlist(profile, true);
        }
    }
    return notes;
}

std::string testSignalURL(StudioAgent agent) {
    return "vivadozuv://signal?agent=" + std::string(hookAgentKey(agent)) + "&event=done";
}

// Reports whether the opener started, not whether the signal arrived. Without an opener the answer
// is false at once.
void openTestSignal(const HookBridgeContext& ctx, StudioAgent agent, std::function<void(bool)> completion) {
    // Wraps the callback so that an empty one is allowed; the room and onboarding variants below
    // pass none.
    auto done = [completion](bool started) {
        if (completion) completion(started);
    };
    if (!ctx.opener) return done(false);
    ctx.opener->openInBackground(testSignalURL(agent), done);
}

void openTestSignalWithCompletion(const HookBridgeContext& ctx, StudioAgent agent,
                                  std::function<void(bool)> completion) {
    openTestSignal(ctx, agent, std::move(completion));
}

void testLinkFromRoom(const HookBridgeContext& ctx, StudioAgent agent) { openTestSignal(ctx, agent, {}); }

void testLinkFromOnboarding(const HookBridgeContext& ctx, StudioAgent agent) { openTestSignal(ctx, agent, {}); }

void testLink(const HookBridgeContext& ctx, StudioAgent agent, std::function<void(bool)> handler) {
    openTestSignal(ctx, agent, std::move(handler));
}

} // namespace vo::AgentHookBridge
