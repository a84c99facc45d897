/*
 * Turns each entry into text with the held formatter and passes that text to the subclass's text
 * form of `Log`. The formatter is checked once, at construction, and the pointer is const, so
 * logging needs no null test.
 */
#include "Lumivast.Common/Debugging/Log/BaseFormattingLogTarget.h"

#include "Lumivast.Common/Debugging/Log/DefaultLogEntryFormatter.h"
#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Debugging::Log {

namespace {

std::shared_ptr<ILogEntryFormatter> CheckFormatter(std::shared_ptr<ILogEntryFormatter> formatter)
{
    if (!formatter)
        throw System::ArgumentNullException(QStringLiteral("formatter"));
    return formatter;
}

} // namespace

BaseFormattingLogTarget::BaseFormattingLogTarget()
    : _formatter(DefaultLogEntryFormatter::DefaultInstance())
{
}

BaseFormattingLogTarget::BaseFormattingLogTarget(std::shared_ptr<ILogEntryFormatter> formatter)
    : _formatter(CheckFormatter(std::move(formatter)))
{
}

void BaseFormattingLogTarget::Log(const LogEntry& entry)
{
    // `FormatLogEntry` returns a QString, which selects the pure virtual overload; when formatting
    // throws, nothing is written.
    Log(FormatLogEntry(entry));
}

QString BaseFormattingLogTarget::FormatLogEntry(const LogEntry& entry)
{
    return _formatter->Format(entry);
}

} // namespace Lumivast::Common::Debugging::Log
