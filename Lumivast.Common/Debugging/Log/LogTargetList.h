#pragma once

#include "Lumivast.Common/Debugging/Log/ILogTarget.h"

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Lumivast::Common::Debugging::Log {

//! A list of log targets that its owner may change while other threads log through it (a
//! `MultiLogTarget` built over it sees every change). Copy-on-write: each change swaps in a new
//! list, and readers work on the version they took, so no reader ever sees a half-made change.
//! Safe from any thread. Null targets are refused.
class LogTargetList
{
public:
    using Snapshot = std::shared_ptr<const std::vector<std::shared_ptr<ILogTarget>>>;

    LogTargetList();
    //! Throws ArgumentNullException("targets") when one of them is null.
    LogTargetList(std::initializer_list<std::shared_ptr<ILogTarget>> targets);
    explicit LogTargetList(std::vector<std::shared_ptr<ILogTarget>> targets);

    LogTargetList(const LogTargetList&) = delete;
    LogTargetList& operator=(const LogTargetList&) = delete;

    //! The targets as they stand now; later changes make new versions and leave it alone.
    [[nodiscard]] Snapshot Targets() const noexcept;
    [[nodiscard]] std::size_t Count() const noexcept;

    //! Throws ArgumentNullException("target") for a null target.
    void Add(std::shared_ptr<ILogTarget> target);
    //! Throws ArgumentNullException("target") for a null target and
    //! ArgumentOutOfRangeException("index") past the end.
    void Insert(std::size_t index, std::shared_ptr<ILogTarget> target);
    //! Removes the first occurrence; false when the target is not in the list.
    bool Remove(const std::shared_ptr<ILogTarget>& target);
    //! Throws ArgumentOutOfRangeException("index") past the end.
    void RemoveAt(std::size_t index);
    void Clear();

private:
    using List = std::vector<std::shared_ptr<ILogTarget>>;

    template <typename Change>
    bool Update(Change change);

    std::atomic<Snapshot> _targets;
};

} // namespace Lumivast::Common::Debugging::Log
