#pragma once
#include <QCoreApplication>

#include <functional>
#include <memory>

namespace vo {

class MediaClock;
class NetworkThread;
class ServiceDiscovery;
class TaskScheduler;

// What the companion's link objects run on. The scheduler and both clocks are the GUI thread's; the network thread
// carries every socket and the browser. Tests give a fake scheduler and clock and a scripted discovery.
struct CompanionEnvironment {
    NetworkThread* network = nullptr;
    ServiceDiscovery* discovery = nullptr;
    TaskScheduler* scheduler = nullptr;
    const MediaClock* clock = nullptr;           // monotonic seconds: round trips and waits
    std::function<double()> wallClock;           // seconds since 1970: send times and last-seen dates
    std::function<std::string(double)> timeText; // a wall-clock time as the user's locale writes it, without date
};

// Keeps `object` alive until the GUI thread's event loop is back: for objects released from inside their own
// callbacks.
template <class T> void releaseLater(std::shared_ptr<T> object) {
    if (!object) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [object = std::move(object)] {}, Qt::QueuedConnection);
}

} // namespace vo
