/*
 * Asks the predicate about each entry and forwards the accepted ones on the calling thread; the
 * others are dropped silently. An exception from the predicate or the inner target reaches the
 * caller of `Log`.
 */
#include "Lumivast.Common/Debugging/Log/PredicateFilteringLogTarget.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Debugging::Log {

namespace {

PredicateFilteringLogTarget::Predicate CheckPredicate(PredicateFilteringLogTarget::Predicate predicate)
{
    // An empty std::function would otherwise throw std::bad_function_call on the first entry.
    if (!predicate)
        throw System::ArgumentNullException(QStringLiteral("predicate"));
    return predicate;
}

} // namespace

// The base checks the inner target before the predicate is looked at.
PredicateFilteringLogTarget::PredicateFilteringLogTarget(Predicate predicate,
                                                         std::shared_ptr<ILogTarget> innerLogTarget)
    : DelegatingLogTarget(std::move(innerLogTarget))
    , _predicate(CheckPredicate(std::move(predicate)))
{
}

void PredicateFilteringLogTarget::Log(const LogEntry& entry)
{
    if (_predicate(entry))
        Target()->Log(entry);
}

} // namespace Lumivast::Common::Debugging::Log
