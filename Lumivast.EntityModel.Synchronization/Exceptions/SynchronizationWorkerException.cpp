/*
 * Labels a failure with the description of the worker it came from and keeps that worker for later
 * inspection.
 */
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationWorkerException.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntityWorker.h"

namespace Lumivast::EntityModel::Synchronization::Exceptions {

// The base class is initialised before the member, so GetMessage still sees the worker that is
// moved into _worker afterwards.
SynchronizationWorkerException::SynchronizationWorkerException(EntityWorkerPtr worker, const QString& message,
                                                               std::exception_ptr innerException)
    : SynchronizationProcessException(GetMessage(worker, message), std::move(innerException))
    , _worker(std::move(worker))
{
}

QString SynchronizationWorkerException::GetMessage(const EntityWorkerPtr& worker, const QString& message)
{
    if (!worker)
        throw Common::System::ArgumentNullException(QStringLiteral("worker"));
    // Only a null string is refused; an empty one passes and leaves just the bracketed
    // description.
    if (message.isNull())
        throw Common::System::ArgumentNullException(QStringLiteral("message"));
    return QStringLiteral("[%1] %2").arg(worker->Describe(), message);
}

} // namespace Lumivast::EntityModel::Synchronization::Exceptions
