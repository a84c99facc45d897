#pragma once

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization::Statistics {

//! The counts of one record type in one run: rows inserted, updated and deleted by the upload and
//! download workers, and rows downloaded. Counters only grow; any thread may add.
class IEntitySynchronizationStatistic
{
public:
    virtual ~IEntitySynchronizationStatistic() = default;

    [[nodiscard]] virtual std::int32_t Inserted() const = 0;
    [[nodiscard]] virtual std::int32_t Updated() const = 0;
    [[nodiscard]] virtual std::int32_t Deleted() const = 0;
    [[nodiscard]] virtual std::int32_t Downloaded() const = 0;

    virtual void AddInserted(std::int32_t amount) = 0;
    virtual void AddUpdated(std::int32_t amount) = 0;
    virtual void AddDeleted(std::int32_t amount) = 0;
    virtual void AddDownloaded(std::int32_t amount) = 0;

    //! Whether any counter is above 0.
    [[nodiscard]] virtual bool DidChange() const = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Statistics
