#pragma once
#include "platform/TaskGroup.h"

#include <QObject>

#include <optional>
#include <string>

namespace vo {

// The one short notice the studio shows at a time: a new one replaces the one showing and gets its full time; each
// goes by itself after kSeconds, or earlier when what it says no longer holds. A problem the user must learn of
// that comes while the studio is closed waits and shows when it next opens.
class ToastNotice : public QObject {
    Q_OBJECT
public:
    static constexpr double kSeconds = 3.2;

    explicit ToastNotice(TaskScheduler& scheduler, QObject* parent = nullptr);

    const std::optional<std::string>& text() const { return text_; }
    void show(std::string text);
    // A problem: shown now while the studio is on screen, else kept (the latest one) until it is.
    void showWhereSeen(std::string text);
    // The studio came on screen (a kept problem shows now) or went.
    void setOnScreen(bool onScreen);
    bool isOnScreen() const { return onScreen_; }
    // Takes the notice away when the one showing contains `part`.
    void withdrawContaining(const std::string& part);

signals:
    // A notice was shown (the same text again included) or went.
    void changed();

private:
    void set(std::optional<std::string> text);

    TaskGroup tasks_;
    TaskScheduler::Handle timer_ = 0;
    std::optional<std::string> text_;
    bool onScreen_ = true;
    std::optional<std::string> waiting_;
};

} // namespace vo
