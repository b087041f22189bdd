/*
 * Keeps one notice and the timer that clears it. Showing or withdrawing a notice cancels the
 * running timer first, so an old timer cannot cut a newer notice short.
 */
#include "app/core/ToastNotice.h"

#include <utility>

namespace vo {

ToastNotice::ToastNotice(TaskScheduler& scheduler, QObject* parent) : QObject(parent), tasks_(scheduler) {}

void ToastNotice::set(std::optional<std::string> text) {
    text_ = std::move(text);
    emit changed();
}

void ToastNotice::show(std::string text) {
    tasks_.cancel(timer_);
    set(std::move(text));
    timer_ = tasks_.after(kSeconds, [this] {
        timer_ = 0;
        set(std::nullopt);
    });
}

void ToastNotice::showWhereSeen(std::string text) {
    if (onScreen_)
        show(std::move(text));
    else
        waiting_ = std::move(text);
}

void ToastNotice::setOnScreen(bool onScreen) {
    onScreen_ = onScreen;
    // The waiting slot is emptied before show runs, so a kept problem is shown only once.
    if (onScreen_ && waiting_) show(*std::exchange(waiting_, std::nullopt));
}

void ToastNotice::withdrawContaining(const std::string& part) {
    if (!text_ || text_->find(part) == std::string::npos) return;
    tasks_.cancel(timer_);
    timer_ = 0;
    set(std::nullopt);
}

} // namespace vo
