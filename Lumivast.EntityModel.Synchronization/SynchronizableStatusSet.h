#pragma once

#include "Lumivast.EntityModel.Synchronization/SynchronizableStatus.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Lumivast::EntityModel::Synchronization {

//! A set of statuses that keeps the order in which its members were added: every lookup scans
//! it in that order, so the order is part of the data. A status whose identifier is already in
//! the set is not added again.
class SynchronizableStatusSet
{
public:
    using const_iterator = std::vector<SynchronizableStatus>::const_iterator;

    SynchronizableStatusSet() = default;
    SynchronizableStatusSet(std::initializer_list<SynchronizableStatus> statuses)
    {
        for (const SynchronizableStatus& status : statuses)
            Add(status);
    }
    template <typename Range>
    explicit SynchronizableStatusSet(const Range& statuses)
    {
        for (const SynchronizableStatus& status : statuses)
            Add(status);
    }

    //! False when a status with the same identifier is a member already.
    bool Add(const SynchronizableStatus& status)
    {
        if (Contains(status))
            return false;
        _statuses.push_back(status);
        return true;
    }
    [[nodiscard]] bool Contains(const SynchronizableStatus& status) const
    {
        for (const SynchronizableStatus& member : _statuses)
            if (member == status)
                return true;
        return false;
    }

    [[nodiscard]] std::size_t size() const noexcept { return _statuses.size(); }
    [[nodiscard]] bool empty() const noexcept { return _statuses.empty(); }
    [[nodiscard]] const_iterator begin() const noexcept { return _statuses.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return _statuses.end(); }
    [[nodiscard]] const SynchronizableStatus& operator[](std::size_t index) const { return _statuses[index]; }

private:
    std::vector<SynchronizableStatus> _statuses;
};

} // namespace Lumivast::EntityModel::Synchronization
