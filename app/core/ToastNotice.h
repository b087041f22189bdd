#pragma once
#include "platform/TaskGroup.h"

#include <QObject>

#include <optional>
#include <string>

namespace vo {

// The one short notice the studio shows at a time: a new one replaces the one showing and gets its full time; each
// goes by itself after kSeconds, or earlier when what it says no longer holds.
class ToastNotice : public QObject {
    Q_OBJECT
public:
    static constexpr double kSeconds = 3.2;

    explicit ToastNotice(TaskScheduler& scheduler, QObject* parent = nullptr);

    const std::optional<std::string>& text() const { return text_; }
    void show(std::string text);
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
};

} // namespace vo
