/*
 * Runs a worker's body inside a catch-all frame and turns a failure into a record in the run's
 * parameter, together with the helpers that identify the worker in such records.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntityWorker.h"

#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationWorkerException.h"

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

QString EntityWorker::Describe() const
{
    // Dereferencing this makes typeid give the most derived type, so a subclass gets its own name
    // without an override.
    return Common::System::FullTypeName(typeid(*this));
}

std::shared_ptr<const EntityWorker> EntityWorker::Self() const
{
    // A worker not owned by a shared_ptr (a test's stack object) is named without being kept.
    std::shared_ptr<const EntityWorker> self = weak_from_this().lock();
    // The aliasing constructor with an empty owner gives a non-null pointer that owns nothing; it
    // is valid only while the worker itself lives.
    return self ? self : std::shared_ptr<const EntityWorker>(std::shared_ptr<void>(), this);
}

QString EntityWorker::DescribeFor(const char* workerName, const std::type_info& recordType)
{
    // The two-argument form of arg fills both places in one pass, so a place marker inside the
    // worker name would not be replaced.
    return QStringLiteral("%1<%2>").arg(QString::fromLatin1(workerName), Common::System::ShortTypeName(recordType));
}

QCoro::Task<EntitySynchronizationParameterPtr> EntityWorker::Execute(EntitySynchronizationParameterPtr parameter,
                                                                    std::stop_token ct,
                                                                    ContentModel::Threading::ProgressSink progress)
{
    std::exception_ptr failure;
    try {
        // The parameter is copied because it is still needed below, for the record and as the
        // result.
        QCoro::Task<void> body = ExecuteInternal(parameter, std::move(ct), std::move(progress));
        co_await std::move(body);
    } catch (...) {
        failure = std::current_exception();
    }
    // The original failure is kept inside the new exception, next to the worker, so its cause is
    // not lost.
    if (failure && parameter && parameter->SyncParameter()) {
        parameter->SyncParameter()->AddException(std::make_exception_ptr(Exceptions::SynchronizationWorkerException(
            Self(), QStringLiteral("Could not Execute Synchronization!"), failure)));
    }
    co_return parameter;
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
