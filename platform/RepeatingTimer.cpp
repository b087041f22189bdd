#include "platform/RepeatingTimer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace vo {

void FramePacer::start(double now, double intervalSeconds) {
    interval_ = std::isfinite(intervalSeconds) && intervalSeconds > 0 ? intervalSeconds : 1.0 / 60.0;
    start_ = std::isfinite(now) ? now : 0;
    next_ = 1;
}

int FramePacer::nextDelayMs(double now) {
    if (!std::isfinite(now)) return std::max(1, static_cast<int>(std::lround(interval_ * 1000.0)));
    // Skip the due times already behind us (a late tick or a stall), keeping the grid.
    const double behind = (now - start_) / interval_;
    if (behind >= static_cast<double>(next_)) next_ = static_cast<std::int64_t>(std::floor(behind)) + 1;
    const double due = start_ + static_cast<double>(next_) * interval_;
    ++next_;
    return std::max(1, static_cast<int>(std::lround((due - now) * 1000.0)));
}

namespace {

class QtRepeatingTimer final : public RepeatingTimer {
public:
    QtRepeatingTimer() : timer_(new QTimer) {
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setSingleShot(true);
        clock_.start();
        QObject::connect(timer_, &QTimer::timeout, [this] {
            // Schedule the next tick before this one runs, from the moment it fired: the tick's own work does
            // not stretch the period.
            timer_->start(pacer_.nextDelayMs(seconds()));
            // The tick may stop or even destroy this object; call a copy and touch nothing afterwards.
            auto tick = tick_;
            if (tick) tick();
        });
    }
    ~QtRepeatingTimer() override {
        // Possibly inside the timer's own timeout: let the event loop delete it.
        timer_->stop();
        QObject::disconnect(timer_, nullptr, nullptr, nullptr);
        timer_->deleteLater();
    }
    void start(double intervalSeconds, std::function<void()> tick) override {
        tick_ = std::move(tick);
        const double now = seconds();
        pacer_.start(now, intervalSeconds);
        timer_->start(pacer_.nextDelayMs(now));
    }
    void stop() override {
        timer_->stop();
        tick_ = nullptr;
    }
    bool isActive() const override { return timer_->isActive(); }

private:
    double seconds() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

    QTimer* timer_;
    QElapsedTimer clock_;
    FramePacer pacer_;
    std::function<void()> tick_;
};

class QtTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<RepeatingTimer> makeRepeatingTimer() override { return std::make_unique<QtRepeatingTimer>(); }
};

} // namespace

TimerFactory& TimerFactory::system() {
    static QtTimerFactory factory;
    return factory;
}

} // namespace vo
