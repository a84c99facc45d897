#pragma once

#include "Lumivast.ContentModel/Threading/TaskFunction.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntitySynchronizationParameter.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationDirection.h"

#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! The base of every worker of a record type. Its frame records any failure of the body (a
//! cancellation included) in the run's exceptions as "Could not Execute Synchronization!" and
//! returns normally, so one worker's failure never stops the type's other workers. Workers are
//! held by std::shared_ptr; the failure records keep them.
class EntityWorker
    : public ContentModel::Threading::TaskFunction<EntitySynchronizationParameterPtr, EntitySynchronizationParameterPtr>,
      public std::enable_shared_from_this<EntityWorker>
{
public:
    //! The direction of data the worker moves.
    [[nodiscard]] SynchronizationDirection ModificationDirection() const noexcept { return _modificationDirection; }

    //! The worker's text form in failure records ("EntityUpdateWorker<Mould>"); by default its
    //! full type name.
    [[nodiscard]] virtual QString Describe() const;

protected:
    explicit EntityWorker(SynchronizationDirection modificationDirection)
        : _modificationDirection(modificationDirection)
    {
    }

    //! The worker's own body.
    [[nodiscard]] virtual QCoro::Task<void> ExecuteInternal(EntitySynchronizationParameterPtr parameter,
                                                            std::stop_token ct,
                                                            ContentModel::Threading::ProgressSink progress) = 0;

    //! This worker as failure records keep it (not owning it when no shared_ptr owns it).
    [[nodiscard]] std::shared_ptr<const EntityWorker> Self() const;

    //! "Name<ShortTypeNameOfT>", the text form of a worker template over T.
    [[nodiscard]] static QString DescribeFor(const char* workerName, const std::type_info& recordType);

private:
    [[nodiscard]] QCoro::Task<EntitySynchronizationParameterPtr> Execute(EntitySynchronizationParameterPtr parameter,
                                                                        std::stop_token ct,
                                                                        ContentModel::Threading::ProgressSink progress) final;

    const SynchronizationDirection _modificationDirection;
};

using EntityWorkerPtr = std::shared_ptr<EntityWorker>;

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
