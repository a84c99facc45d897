/*
 * Holds the targets as an immutable vector behind an atomic shared pointer. Readers take the
 * current pointer; the changing methods each hand `Update` a small function that edits a private
 * copy, which `Update` then publishes. Null targets are refused before anything is published, so
 * readers need not test for them.
 */
#include "Lumivast.Common/Debugging/Log/LogTargetList.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <algorithm>

namespace Lumivast::Common::Debugging::Log {

namespace {

std::vector<std::shared_ptr<ILogTarget>> CheckTargets(std::vector<std::shared_ptr<ILogTarget>> targets)
{
    if (std::ranges::any_of(targets, [](const auto& target) { return !target; }))
        throw System::ArgumentNullException(QStringLiteral("targets"));
    return targets;
}

void CheckTarget(const std::shared_ptr<ILogTarget>& target)
{
    if (!target)
        throw System::ArgumentNullException(QStringLiteral("target"));
}

} // namespace

LogTargetList::LogTargetList()
    : _targets(std::make_shared<const List>())
{
}

LogTargetList::LogTargetList(std::initializer_list<std::shared_ptr<ILogTarget>> targets)
    : LogTargetList(List(targets))
{
}

LogTargetList::LogTargetList(std::vector<std::shared_ptr<ILogTarget>> targets)
    : _targets(std::make_shared<const List>(CheckTargets(std::move(targets))))
{
}

LogTargetList::Snapshot LogTargetList::Targets() const noexcept
{
    return _targets.load(std::memory_order_acquire);
}

std::size_t LogTargetList::Count() const noexcept
{
    return Targets()->size();
}

// Returns false and publishes nothing when `change` returns false. `change` may run several times,
// each time on a fresh copy, so it must not use up what it captures.
template <typename Change>
bool LogTargetList::Update(Change change)
{
    Snapshot current = _targets.load(std::memory_order_acquire);
    for (;;) {
        auto next = std::make_shared<List>(*current);
        if (!change(*next))
            return false;
        Snapshot replacement = std::move(next);
        // When another thread has swapped first, the exchange fails and loads the latest version
        // into `current`; the next round edits that one, so neither change is lost. The weak form
        // may also fail without cause, which only costs another round.
        if (_targets.compare_exchange_weak(current, replacement, std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            return true;
    }
}

void LogTargetList::Add(std::shared_ptr<ILogTarget> target)
{
    CheckTarget(target);
    Update([&target](List& list) {
        // Copied, not moved: another attempt would need the pointer again.
        list.push_back(target);
        return true;
    });
}

void LogTargetList::Insert(std::size_t index, std::shared_ptr<ILogTarget> target)
{
    CheckTarget(target);
    bool inRange = true;
    Update([&](List& list) {
        // Judged anew on each attempt, so the last one decides. With 3 targets, index 3 is allowed
        // and appends.
        inRange = index <= list.size();
        if (inRange)
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), target);
        return inRange;
    });
    if (!inRange)
        throw System::ArgumentOutOfRangeException(QStringLiteral("index"));
}

bool LogTargetList::Remove(const std::shared_ptr<ILogTarget>& target)
{
    return Update([&target](List& list) {
        const auto it = std::ranges::find(list, target);
        if (it == list.end())
            return false;
        list.erase(it);
        return true;
    });
}

void LogTargetList::RemoveAt(std::size_t index)
{
    bool inRange = true;
    Update([&](List& list) {
        // Unlike in `Insert`, the size itself is out of range: 3 targets allow 0 to 2.
        inRange = index < list.size();
        if (inRange)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return inRange;
    });
    if (!inRange)
        throw System::ArgumentOutOfRangeException(QStringLiteral("index"));
}

void LogTargetList::Clear()
{
    Update([](List& list) {
        // An empty list needs no new version.
        if (list.empty())
            return false;
        list.clear();
        return true;
    });
}

} // namespace Lumivast::Common::Debugging::Log
