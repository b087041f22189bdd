#pragma once
#include <functional>

class QObject;
class QThread;

namespace vo {

// The one worker thread on which the companion's network objects live (browser, links, one-frame connections):
// nothing of theirs runs on the GUI thread. Work is posted to it in order; destroying the object lets everything
// posted so far run, then stops and joins the thread.
class NetworkThread {
public:
    NetworkThread();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Runs `work` on the worker thread, after everything posted before it.
    void post(std::function<void()> work);
    // An object living on the worker thread, the parent context for its network objects.
    QObject* context() const;
    QThread* thread() const;

private:
    QThread* thread_;
    QObject* context_;
};

// Runs `work` on the thread of `context` unless `context` is destroyed first.
void postTo(QObject* context, std::function<void()> work);

} // namespace vo
