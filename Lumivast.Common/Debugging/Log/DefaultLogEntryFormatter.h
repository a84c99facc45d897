#pragma once

#include "Lumivast.Common/Debugging/Log/ILogEntryFormatter.h"

#include <memory>

namespace Lumivast::Common::Debugging::Log {

//! The line "[{severity}] [{file name}#{caller}@{line}] {message}", without the timestamp.
//! Stateless, so one instance serves every thread.
class DefaultLogEntryFormatter : public ILogEntryFormatter
{
public:
    DefaultLogEntryFormatter() = default;

    //! The one shared instance, created on first use.
    [[nodiscard]] static const std::shared_ptr<ILogEntryFormatter>& DefaultInstance();

    //! Null texts are written as empty ones. Throws what `IO::Path::GetFileName` throws for an
    //! invalid path.
    [[nodiscard]] QString Format(const LogEntry& entry) const override;
};

} // namespace Lumivast::Common::Debugging::Log
