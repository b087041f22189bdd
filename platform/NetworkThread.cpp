/*
 * Runs posted work in order on one low-priority Qt thread by queueing it to an object that lives
 * there. The constructor starts the thread; the destructor queues its quit, refuses further posts
 * and waits. A queue may outlive the thread, and its stop flag with it.
 */
#include "platform/NetworkThread.h"

#include <QObject>
#include <QThread>

#include <mutex>

namespace vo {

struct NetworkThread::Queue::State {
    std::mutex mutex;
    bool stopped = false;
};

void NetworkThread::Queue::post(std::function<void()> work) {
    std::lock_guard lock(state_->mutex);
    // Tested under the lock, because context_ is deleted once the flag is set.
    if (state_->stopped) return;
    QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
}

NetworkThread::NetworkThread() : queue_(std::make_shared<Queue>()) {
    queue_->state_ = std::make_shared<Queue::State>();
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("companion-network"));
    queue_->thread_ = thread;
    queue_->context_ = new QObject;
    queue_->context_->moveToThread(thread);
    thread->start(QThread::LowPriority);
}

NetworkThread::~NetworkThread() {
    QThread* thread = queue_->thread_;
    {
        // One lock around the quit and the flag keeps a concurrent post from slipping in behind
        // the quit.
        std::lock_guard lock(queue_->state_->mutex);
        // Queued after everything posted so far, so pending tear-downs still run on the worker.
        QMetaObject::invokeMethod(
            queue_->context_, [thread] { thread->quit(); }, Qt::QueuedConnection);
        queue_->state_->stopped = true;
    }
    thread->wait();
    // Deleted only after the wait, when the worker no longer runs anything on it.
    delete queue_->context_;
    queue_->context_ = nullptr;
    delete thread;
}

void NetworkThread::post(std::function<void()> work) { queue_->post(std::move(work)); }

} // namespace vo
