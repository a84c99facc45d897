/*
 * Holds the inner target for subclasses, which reach it through `Target()`. Null is refused during
 * construction, so a subclass may call the target without testing it.
 */
#include "Lumivast.Common/Debugging/Log/DelegatingLogTarget.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Debugging::Log {

namespace {

std::shared_ptr<ILogTarget> CheckTarget(std::shared_ptr<ILogTarget> target)
{
    if (!target)
        throw System::ArgumentNullException(QStringLiteral("target"));
    return target;
}

} // namespace

DelegatingLogTarget::DelegatingLogTarget(std::shared_ptr<ILogTarget> target)
    : _target(CheckTarget(std::move(target)))
{
}

} // namespace Lumivast::Common::Debugging::Log
