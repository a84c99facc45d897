/*
 * Tallies what happened to one record type through independent atomics, so threads can add and
 * read at once without a mutex.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Statistics/IEntitySynchronizationStatistic.h"

#include <atomic>

namespace Lumivast::EntityModel::Synchronization::Statistics {

//! Four atomic counters, 0 at construction. Thread-safe.
class EntitySynchronizationStatistic final : public IEntitySynchronizationStatistic
{
public:
    [[nodiscard]] std::int32_t Inserted() const override { return _inserted.load(); }
    [[nodiscard]] std::int32_t Updated() const override { return _updated.load(); }
    [[nodiscard]] std::int32_t Deleted() const override { return _deleted.load(); }
    [[nodiscard]] std::int32_t Downloaded() const override { return _downloaded.load(); }

    // The read and the write are one step here: two threads adding 2 and 3 to 0 leave 5 in either
    // order.
    void AddInserted(std::int32_t amount) override { _inserted.fetch_add(amount); }
    void AddUpdated(std::int32_t amount) override { _updated.fetch_add(amount); }
    void AddDeleted(std::int32_t amount) override { _deleted.fetch_add(amount); }
    void AddDownloaded(std::int32_t amount) override { _downloaded.fetch_add(amount); }

    [[nodiscard]] bool DidChange() const override
    {
        // The counters are loaded one after another, not as one snapshot, so a concurrent add may
        // be missed. Downloads alone count as a change: 0, 0, 0 and 5 give true.
        return Inserted() > 0 || Updated() > 0 || Deleted() > 0 || Downloaded() > 0;
    }

private:
    std::atomic<std::int32_t> _inserted{0};
    std::atomic<std::int32_t> _updated{0};
    std::atomic<std::int32_t> _deleted{0};
    std::atomic<std::int32_t> _downloaded{0};
};

} // namespace Lumivast::EntityModel::Synchronization::Statistics
