#include "Lumivast.Common/Debugging/Log/MultiLogTarget.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Debugging::Log {

namespace {

std::shared_ptr<LogTargetList> CheckList(std::shared_ptr<LogTargetList> targets)
{
    if (!targets)
        throw System::ArgumentNullException(QStringLiteral("targets"));
    return targets;
}

} // namespace

MultiLogTarget::MultiLogTarget(std::initializer_list<std::shared_ptr<ILogTarget>> targets)
    : _targets(std::make_shared<LogTargetList>(targets))
{
}

MultiLogTarget::MultiLogTarget(std::shared_ptr<LogTargetList> targets)
    : _targets(CheckList(std::move(targets)))
{
}

void MultiLogTarget::Log(const LogEntry& entry)
{
    // One version of the list for the whole entry, however the owner changes it meanwhile.
    const LogTargetList::Snapshot targets = _targets->Targets();
    for (const auto& target : *targets)
        target->Log(entry);
}

} // namespace Lumivast::Common::Debugging::Log
