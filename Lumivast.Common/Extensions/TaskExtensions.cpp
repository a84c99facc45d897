/*
 * Supplies the thread hand-over and the failure logging behind the FireAndForget templates.
 * StartAndWatch runs a job in place or queues it through PostToApplicationThread. A throwing
 * factory and a failed task both end in HandleTaskFailure, which turns the exception into log
 * entries.
 */
#include "Lumivast.Common/Extensions/TaskExtensions.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/IO/Path.h"
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/detail/ThreadContext.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdio>

namespace Lumivast::Common::Extensions {

bool TaskExtensions::CurrentThreadRunsEvents()
{
    return Threading::detail::CurrentThreadRunsEvents();
}

bool TaskExtensions::PostToApplicationThread(std::function<void()> job)
{
    QCoreApplication* const application = QCoreApplication::instance();
    // False makes StartAndWatch run the job on the calling thread instead of dropping it.
    if (!application)
        return false;
    // Queued delivery means true says only that the job is waiting; it runs once the application
    // thread's event loop reaches it.
    return QMetaObject::invokeMethod(application, std::move(job), Qt::QueuedConnection);
}

void TaskExtensions::HandleTaskFailure(const std::exception_ptr& failure,
                                       const System::CallerInfo& site) noexcept
{
    // The function is noexcept, so an exception escaping from string building or logging would end
    // the process.
    try {
        std::vector<std::exception_ptr> failures;
        try {
            // Rethrowing is the way to sort an exception_ptr by type.
            std::rethrow_exception(failure);
        } catch (const System::OperationCanceledException&) {
            return;
        } catch (const System::AggregateException& aggregate) {
            // Opens one level only: an aggregate nested inside another becomes a single entry.
            for (const auto& inner : aggregate.InnerExceptions()) {
                if (inner)
                    failures.push_back(inner);
            }
            // An aggregate without inner failures is still a failure, logged as itself.
            if (failures.empty())
                failures.push_back(failure);
        } catch (...) {
            failures.push_back(failure);
        }

        QString fileName;
        try {
            fileName = IO::Path::GetFileName(site.Path);
        } catch (...) {
            // A path the path rules refuse still tells the reader where the task came from.
            fileName = site.Path;
        }
        // Gives for example "Main.cpp#Run@42".
        const QString source = fileName + QLatin1Char('#') + site.Member + QLatin1Char('@')
                               + QString::number(site.Line);
        for (const auto& one : failures) {
            Debugging::Logger::Error(QStringLiteral("Task called at ") + source
                                     + QStringLiteral(" failed: ") + System::ExceptionFullText(one));
        }
    } catch (...) {
        std::fputs("TaskExtensions: a failed task could not be logged\n", stderr);
    }
}

} // namespace Lumivast::Common::Extensions
