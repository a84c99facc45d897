#pragma once

#include "Lumivast.EntityModel.Synchronization/Statistics/IEntitySynchronizationStatistic.h"

#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Statistics {

//! The statistics of one run, one per record type, created on first use.
class IStatisticsCollector
{
public:
    using StatisticPtr = std::shared_ptr<IEntitySynchronizationStatistic>;
    using Dictionary = std::map<std::type_index, StatisticPtr>;

    virtual ~IStatisticsCollector() = default;

    //! The statistic of the type, added empty on first use (concurrent first uses get one).
    [[nodiscard]] virtual StatisticPtr DifferencesForType(std::type_index type) = 0;
    template <typename T>
    [[nodiscard]] StatisticPtr DifferencesForType()
    {
        return DifferencesForType(std::type_index(typeid(T)));
    }
    //! A snapshot of every statistic by record type.
    [[nodiscard]] virtual Dictionary Generate() const = 0;
    //! Whether any of the types changed; false for none.
    [[nodiscard]] virtual bool AnyChanged(const std::vector<std::type_index>& types) = 0;
    //! `DidChange` of the type's statistic (created empty when nobody counted it).
    [[nodiscard]] virtual bool DidChange(std::type_index type) = 0;
    template <typename T>
    [[nodiscard]] bool DidChange()
    {
        return DidChange(std::type_index(typeid(T)));
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Statistics
