#pragma once

#include "Lumivast.EntityModel.Synchronization/Statistics/IStatisticsCollector.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationDirection.h"

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Synchronization {

namespace Implementations::TaskFunction {
class IEntitySynchronisationBuilder;
}

//! The value that flows through a run's step chain: the run's direction, one entity builder per
//! record type, the statistics, and the collection of the run's failures. Shared by every flow of
//! the run; `AddException` and `Exceptions` are thread-safe.
class SynchronizationParameter
{
public:
    using EntityBuilderPtr = std::shared_ptr<Implementations::TaskFunction::IEntitySynchronisationBuilder>;
    using EntityBuilderList = std::vector<EntityBuilderPtr>;

    //! An absent `entitiesToSync` throws ArgumentNullException("entitiesToSync"); an empty list
    //! is valid.
    SynchronizationParameter(Synchronization::SynchronizationDirection synchronizationDirection,
                             std::optional<EntityBuilderList> entitiesToSync);

    [[nodiscard]] const std::shared_ptr<Statistics::IStatisticsCollector>& Statistics() const noexcept
    {
        return _statistics;
    }
    void SetStatistics(std::shared_ptr<Statistics::IStatisticsCollector> statistics)
    {
        _statistics = std::move(statistics);
    }
    [[nodiscard]] Synchronization::SynchronizationDirection SynchronizationDirection() const noexcept
    {
        return _synchronizationDirection;
    }
    [[nodiscard]] const EntityBuilderList& EntitiesToSync() const noexcept { return _entitiesToSync; }

    //! Adds a failure of the run; safe from any thread. A null pointer is ignored.
    void AddException(std::exception_ptr ex);
    //! A snapshot of the failures collected so far.
    [[nodiscard]] std::vector<std::exception_ptr> Exceptions() const;
    //! Whether no failure has been collected.
    [[nodiscard]] bool Success() const;

private:
    std::shared_ptr<Statistics::IStatisticsCollector> _statistics;
    Synchronization::SynchronizationDirection _synchronizationDirection;
    EntityBuilderList _entitiesToSync;
    mutable std::mutex _exceptionsMutex;
    std::vector<std::exception_ptr> _exceptions;
};

using SynchronizationParameterPtr = std::shared_ptr<SynchronizationParameter>;

} // namespace Lumivast::EntityModel::Synchronization
