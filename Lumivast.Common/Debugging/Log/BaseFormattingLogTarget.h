#pragma once

#include "Lumivast.Common/Debugging/Log/ILogEntryFormatter.h"
#include "Lumivast.Common/Debugging/Log/ILogTarget.h"

#include <QString>

#include <memory>

namespace Lumivast::Common::Debugging::Log {

//! A target that writes each entry as one formatted line; subclasses say where the line goes.
class BaseFormattingLogTarget : public ILogTarget
{
public:
    //! Formats the entry and passes the text to the text form of `Log`.
    void Log(const LogEntry& entry) override;

protected:
    //! Formats with the shared `DefaultLogEntryFormatter::DefaultInstance()`.
    BaseFormattingLogTarget();
    //! Throws ArgumentNullException("formatter") for a null formatter.
    explicit BaseFormattingLogTarget(std::shared_ptr<ILogEntryFormatter> formatter);

    //! Writes one formatted line.
    virtual void Log(const QString& entry) = 0;
    [[nodiscard]] virtual QString FormatLogEntry(const LogEntry& entry);

    const std::shared_ptr<ILogEntryFormatter> _formatter;
};

} // namespace Lumivast::Common::Debugging::Log
