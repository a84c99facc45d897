#pragma once

#include "Lumivast.EntityModel.Synchronization/Statistics/IStatisticsCollector.h"

#include <mutex>

namespace Lumivast::EntityModel::Synchronization::Statistics {

//! The collector every run parameter makes for itself. Thread-safe: the map is guarded, the
//! statistics count atomically.
class StatisticsCollector final : public IStatisticsCollector
{
public:
    using IStatisticsCollector::DidChange;
    using IStatisticsCollector::DifferencesForType;

    [[nodiscard]] StatisticPtr DifferencesForType(std::type_index type) override;
    //! A copy of the map (the statistics themselves are shared): a live map cannot be handed out
    //! while other threads may add to it.
    [[nodiscard]] Dictionary Generate() const override;
    [[nodiscard]] bool AnyChanged(const std::vector<std::type_index>& types) override;
    [[nodiscard]] bool DidChange(std::type_index type) override;

private:
    mutable std::mutex _mutex;
    Dictionary _differences;
};

} // namespace Lumivast::EntityModel::Synchronization::Statistics
