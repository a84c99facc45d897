/*
 * Hands jobs from any thread to the application object's thread through Qt's event queue.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/UiDispatcher.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exception.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Debugging::Logger;

bool UiDispatcher::IsUiThread() const
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object no thread counts as the UI thread.
    return app != nullptr && QThread::currentThread() == app->thread();
}

void UiDispatcher::Post(std::function<void()> job)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        Logger::Error(QStringLiteral("A job for the UI thread was dropped: there is no application"));
        return;
    }
    // The application object as context selects the thread, and the queued connection defers the
    // job even when the caller is already on that thread, so Post returns before the job runs and
    // a job may post again without recursion.
    QMetaObject::invokeMethod(
        app,
        [job = std::move(job)] {
            // Qt is not exception-safe: a failure must end here.
            try {
                job();
            } catch (...) {
                Logger::Error(QStringLiteral("A job on the UI thread failed: %1")
                                  .arg(Lumivast::Common::System::ExceptionFullText(std::current_exception())));
            }
        },
        Qt::QueuedConnection);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
