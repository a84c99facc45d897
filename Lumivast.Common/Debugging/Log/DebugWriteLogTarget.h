#pragma once

#include "Lumivast.Common/Debugging/Log/BaseFormattingLogTarget.h"

namespace Lumivast::Common::Debugging::Log {

//! Writes each line to the debug output (qDebug) in debug builds; in release builds the lines
//! are formatted and discarded. The logger's target until the application installs its own.
class DebugWriteLogTarget : public BaseFormattingLogTarget
{
public:
    DebugWriteLogTarget() = default;
    //! Throws ArgumentNullException("formatter") for a null formatter.
    explicit DebugWriteLogTarget(std::shared_ptr<ILogEntryFormatter> formatter);

    using BaseFormattingLogTarget::Log;

protected:
    void Log(const QString& entry) override;
};

} // namespace Lumivast::Common::Debugging::Log
