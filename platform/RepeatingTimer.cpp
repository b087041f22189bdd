#include "platform/RepeatingTimer.h"

#include <QTimer>
#include <cmath>

namespace vo {

namespace {

class QtRepeatingTimer final : public RepeatingTimer {
public:
    QtRepeatingTimer() : timer_(new QTimer) {
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, [this] {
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
        const double ms = std::isfinite(intervalSeconds) ? intervalSeconds * 1000.0 : 16.0;
        timer_->start(std::max(1, static_cast<int>(std::lround(ms))));
    }
    void stop() override {
        timer_->stop();
        tick_ = nullptr;
    }
    bool isActive() const override { return timer_->isActive(); }

private:
    QTimer* timer_;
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
