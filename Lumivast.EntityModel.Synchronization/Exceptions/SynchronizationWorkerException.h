#pragma once

#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationProcessException.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {
class EntityWorker;
}

namespace Lumivast::EntityModel::Synchronization::Exceptions {

//! A failure inside an entity worker: its text is "[{worker}] {message}", and it keeps the
//! worker.
class SynchronizationWorkerException : public SynchronizationProcessException
{
public:
    using EntityWorkerPtr = std::shared_ptr<const Implementations::TaskFunction::EntityWorker>;

    //! Throws ArgumentNullException naming "worker" for a null worker, then "message" for a null
    //! message.
    SynchronizationWorkerException(EntityWorkerPtr worker, const QString& message,
                                   std::exception_ptr innerException);

    [[nodiscard]] const EntityWorkerPtr& Worker() const noexcept { return _worker; }

private:
    [[nodiscard]] static QString GetMessage(const EntityWorkerPtr& worker, const QString& message);

    EntityWorkerPtr _worker;
};

} // namespace Lumivast::EntityModel::Synchronization::Exceptions
