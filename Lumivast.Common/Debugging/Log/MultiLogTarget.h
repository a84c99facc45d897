#pragma once

#include "Lumivast.Common/Debugging/Log/ILogTarget.h"
#include "Lumivast.Common/Debugging/Log/LogTargetList.h"

#include <concepts>
#include <initializer_list>
#include <memory>
#include <ranges>
#include <vector>

namespace Lumivast::Common::Debugging::Log {

//! Passes each entry to several targets, in list order. Built from a sequence or a list of
//! arguments it keeps a copy of its own; built from a caller's `LogTargetList` it shares that
//! list, so targets the caller adds or removes later take effect. It catches nothing: when one
//! target fails, the targets after it do not get that entry.
class MultiLogTarget : public ILogTarget
{
public:
    //! Copies the targets; throws ArgumentNullException("targets") when one is null.
    template <std::ranges::input_range Range>
        requires std::convertible_to<std::ranges::range_reference_t<Range>,
                                     std::shared_ptr<ILogTarget>>
    explicit MultiLogTarget(Range&& targets)
        : _targets(std::make_shared<LogTargetList>(
              std::vector<std::shared_ptr<ILogTarget>>(std::ranges::begin(targets),
                                                       std::ranges::end(targets))))
    {
    }
    //! The targets as a list of arguments, copied; throws ArgumentNullException("targets") when
    //! one is null.
    template <typename... Targets>
        requires(sizeof...(Targets) > 0
                 && (std::convertible_to<Targets, std::shared_ptr<ILogTarget>> && ...))
    explicit MultiLogTarget(Targets&&... targets)
        : MultiLogTarget({std::shared_ptr<ILogTarget>(std::forward<Targets>(targets))...})
    {
    }
    //! Copies the targets; throws ArgumentNullException("targets") when one is null.
    MultiLogTarget(std::initializer_list<std::shared_ptr<ILogTarget>> targets);
    //! Shares the caller's list; throws ArgumentNullException("targets") for a null list.
    explicit MultiLogTarget(std::shared_ptr<LogTargetList> targets);

    //! The list this target reads on every entry.
    [[nodiscard]] const std::shared_ptr<LogTargetList>& Targets() const noexcept
    {
        return _targets;
    }

    void Log(const LogEntry& entry) override;

private:
    const std::shared_ptr<LogTargetList> _targets;
};

} // namespace Lumivast::Common::Debugging::Log
