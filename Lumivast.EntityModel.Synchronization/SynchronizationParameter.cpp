/*
 * Carries a run's builders and gathers its failures behind one mutex. Success is derived from the
 * failure list instead of being stored, so the first non-null exception turns it false, and
 * nothing here turns it back.
 */
#include "Lumivast.EntityModel.Synchronization/SynchronizationParameter.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronisationBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Statistics/StatisticsCollector.h"

namespace Lumivast::EntityModel::Synchronization {

namespace {

// Called from the constructor's initializer list, so an absent list throws before any parameter
// object exists.
SynchronizationParameter::EntityBuilderList
RequireEntities(std::optional<SynchronizationParameter::EntityBuilderList> entitiesToSync)
{
    if (!entitiesToSync)
        throw Common::System::ArgumentNullException(QStringLiteral("entitiesToSync"));
    return std::move(*entitiesToSync);
}

} // namespace

SynchronizationParameter::SynchronizationParameter(Synchronization::SynchronizationDirection synchronizationDirection,
                                                   std::optional<EntityBuilderList> entitiesToSync)
    : _statistics(std::make_shared<Statistics::StatisticsCollector>())
    , _synchronizationDirection(synchronizationDirection)
    , _entitiesToSync(RequireEntities(std::move(entitiesToSync)))
{
}

void SynchronizationParameter::AddException(std::exception_ptr ex)
{
    // A stored null would make Success false with nothing to report, and rethrowing it would be
    // undefined behaviour.
    if (!ex)
        return;
    std::lock_guard guard(_exceptionsMutex);
    _exceptions.push_back(std::move(ex));
}

std::vector<std::exception_ptr> SynchronizationParameter::Exceptions() const
{
    std::lock_guard guard(_exceptionsMutex);
    // The copy is made while the lock is held, so callers can iterate it as other flows add.
    return _exceptions;
}

bool SynchronizationParameter::Success() const
{
    std::lock_guard guard(_exceptionsMutex);
    return _exceptions.empty();
}

} // namespace Lumivast::EntityModel::Synchronization
