#pragma once

#include "Lumivast.Common/Debugging/Log/DelegatingLogTarget.h"

#include <functional>

namespace Lumivast::Common::Debugging::Log {

//! Passes an entry to its inner target only when the predicate answers true for it.
class PredicateFilteringLogTarget : public DelegatingLogTarget
{
public:
    using Predicate = std::function<bool(const LogEntry&)>;

    //! Throws ArgumentNullException("target") for a null inner target, checked first, then
    //! ArgumentNullException("predicate") for an empty predicate.
    PredicateFilteringLogTarget(Predicate predicate, std::shared_ptr<ILogTarget> innerLogTarget);

    void Log(const LogEntry& entry) override;

private:
    const Predicate _predicate;
};

} // namespace Lumivast::Common::Debugging::Log
