#pragma once
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace vo {

// The one worker thread on which the companion's network objects live (browser, links, one-frame connections):
// nothing of theirs runs on the GUI thread. Work is posted to it in order; destroying the object lets everything
// posted so far run, then stops and joins the thread. Objects that post to it keep its queue (not the thread):
// work posted after the thread stopped is dropped, so a link released late at exit does no harm.
class NetworkThread {
public:
    NetworkThread();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    class Queue;
    // Runs `work` on the worker thread, after everything posted before it.
    void post(std::function<void()> work);
    std::shared_ptr<Queue> queue() const { return queue_; }

private:
    std::shared_ptr<Queue> queue_;
};

class NetworkThread::Queue {
public:
    // Runs `work` on the worker thread; dropped once the thread has stopped.
    void post(std::function<void()> work);
    // An object living on the worker thread, the parent context for its network objects. Only for use in work
    // running there.
    QObject* context() const { return context_; }

private:
    friend class NetworkThread;
    struct State;
    std::shared_ptr<State> state_;
    QObject* context_ = nullptr;
    QThread* thread_ = nullptr;
};

} // namespace vo
