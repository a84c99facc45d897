/*
 * Keeps one shared statistic per record type; change queries use the same creating lookup, so
 * merely asking about a type can add its entry.
 */
#include "Lumivast.EntityModel.Synchronization/Statistics/StatisticsCollector.h"

#include "Lumivast.EntityModel.Synchronization/Statistics/EntitySynchronizationStatistic.h"

#include <algorithm>

namespace Lumivast::EntityModel::Synchronization::Statistics {

IStatisticsCollector::StatisticPtr StatisticsCollector::DifferencesForType(std::type_index type)
{
    std::lock_guard guard(_mutex);
    auto [it, added] = _differences.try_emplace(type);
    // A new key starts with a null pointer, filled before the lock is released.
    if (added)
        it->second = std::make_shared<EntitySynchronizationStatistic>();
    return it->second;
}

IStatisticsCollector::Dictionary StatisticsCollector::Generate() const
{
    std::lock_guard guard(_mutex);
    return _differences;
}

bool StatisticsCollector::AnyChanged(const std::vector<std::type_index>& types)
{
    // Stops at the first changed type. Holding _mutex here would deadlock, since DidChange locks
    // it per type.
    return std::any_of(types.begin(), types.end(), [this](std::type_index type) { return DidChange(type); });
}

bool StatisticsCollector::DidChange(std::type_index type)
{
    return DifferencesForType(type)->DidChange();
}

} // namespace Lumivast::EntityModel::Synchronization::Statistics
