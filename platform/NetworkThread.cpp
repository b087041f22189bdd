#include "platform/NetworkThread.h"

#include <QObject>
#include <QThread>

namespace vo {

void postTo(QObject* context, std::function<void()> work)
{
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

NetworkThread::NetworkThread() : thread_(new QThread), context_(new QObject)
{
    thread_->setObjectName(QStringLiteral("companion-network"));
    context_->moveToThread(thread_);
    thread_->start(QThread::LowPriority);
}

NetworkThread::~NetworkThread()
{
    // Queued after everything posted so far, so pending tear-downs still run on the worker.
    QThread* thread = thread_;
    postTo(context_, [thread] { thread->quit(); });
    thread_->wait();
    delete context_;
    delete thread_;
}

void NetworkThread::post(std::function<void()> work) { postTo(context_, std::move(work)); }

QObject* NetworkThread::context() const { return context_; }

QThread* NetworkThread::thread() const { return thread_; }

} // namespace vo
