#pragma once
#include "platform/Alerts.h"
#include "platform/Clipboard.h"
#include "platform/FolderPanel.h"

#include <deque>
#include <optional>
#include <vector>

namespace vo {

// Records every alert and answers with scripted button indices (0, the default button, once the script is
// used up). Answers at once, or only when `answerPending` is called when `deferAnswers` is set.
class FakeAlertPresenter final : public AlertPresenter {
public:
    void present(const AlertRequest& request, std::function<void(int)> done) override {
        shown.push_back(request);
        int answer = 0;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (deferAnswers) {
            pending.emplace_back(answer, std::move(done));
        } else {
            done(answer);
        }
    }
    // Answers the oldest waiting alert; false when none waits.
    bool answerPending() {
        if (pending.empty()) return false;
        auto [answer, done] = std::move(pending.front());
        pending.pop_front();
        done(answer);
        return true;
    }

    std::vector<AlertRequest> shown;
    std::deque<int> answers;
    bool deferAnswers = false;
    std::deque<std::pair<int, std::function<void(int)>>> pending;
};

// Records every request and answers with scripted choices (none, the cancel, once the script is used up).
class FakeFolderPanel final : public FolderPanel {
public:
    void choose(const FolderPanelRequest& request,
                std::function<void(std::optional<FolderPanelChoice>)> done) override {
        requests.push_back(request);
        std::optional<FolderPanelChoice> choice;
        if (!choices.empty()) {
            choice = choices.front();
            choices.pop_front();
        }
        done(choice);
    }

    std::vector<FolderPanelRequest> requests;
    std::deque<std::optional<FolderPanelChoice>> choices;
};

class FakeClipboard final : public Clipboard {
public:
    bool setText(const std::string& t) override {
        ++writes;
        if (!accepts) return false;
        text = t;
        return true;
    }
    std::optional<std::string> text;
    int writes = 0;
    bool accepts = true; // false: the clipboard refuses every text
};

} // namespace vo
