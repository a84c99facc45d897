#pragma once

#include "Lumivast.Common/Debugging/Log/ILogTarget.h"

#include <memory>

namespace Lumivast::Common::Debugging::Log {

//! A target that hands entries on to one inner target, deciding in `Log` how.
class DelegatingLogTarget : public ILogTarget
{
public:
    [[nodiscard]] const std::shared_ptr<ILogTarget>& Target() const noexcept { return _target; }

    void Log(const LogEntry& entry) override = 0;

protected:
    //! Throws ArgumentNullException("target") for a null target.
    explicit DelegatingLogTarget(std::shared_ptr<ILogTarget> target);

private:
    const std::shared_ptr<ILogTarget> _target;
};

} // namespace Lumivast::Common::Debugging::Log
