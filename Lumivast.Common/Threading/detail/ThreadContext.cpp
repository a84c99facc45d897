#include "Lumivast.Common/Threading/detail/ThreadContext.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QObject>

#include <memory>

namespace Lumivast::Common::Threading::detail {

QObject* CurrentThreadContext()
{
    if (QAbstractEventDispatcher::instance() == nullptr)
        return nullptr;
    // One plain object per thread; it lives in (and is destroyed by) the thread that created it,
    // so events posted to it run there.
    thread_local const std::unique_ptr<QObject> context = std::make_unique<QObject>();
    return context.get();
}

void ResumeOn(QObject* context, std::coroutine_handle<> handle)
{
    if (context == nullptr) {
        handle.resume();
        return;
    }
    QMetaObject::invokeMethod(context, [handle]() { handle.resume(); }, Qt::QueuedConnection);
}

} // namespace Lumivast::Common::Threading::detail
