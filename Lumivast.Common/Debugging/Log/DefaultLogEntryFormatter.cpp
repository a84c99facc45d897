/*
 * Joins the severity, the bare file name, the caller, the line number and the message into one
 * string.
 */
#include "Lumivast.Common/Debugging/Log/DefaultLogEntryFormatter.h"

#include "Lumivast.Common/Debugging/Log/LogEntry.h"
#include "Lumivast.Common/IO/Path.h"

namespace Lumivast::Common::Debugging::Log {

const std::shared_ptr<ILogEntryFormatter>& DefaultLogEntryFormatter::DefaultInstance()
{
    // Initialisation of a function-local static is thread-safe, so concurrent first calls get the
    // same instance.
    static const std::shared_ptr<ILogEntryFormatter> instance =
        std::make_shared<DefaultLogEntryFormatter>();
    return instance;
}

QString DefaultLogEntryFormatter::Format(const LogEntry& entry) const
{
    // QString::arg would read "%1" inside the message as a place holder; plain joins do not.
    const QString fileName = IO::Path::GetFileName(entry.Path);
    QString text;
    // The fixed signs take 8 characters (1 + 3 + 1 + 1 + 2), leaving 8 of the 16 for the severity
    // and line number; longer ones only make the string grow.
    text.reserve(16 + fileName.size() + entry.Caller.size() + entry.Message.size());
    text += QLatin1Char('[');
    text += ToString(entry.Severity);
    text += QLatin1String("] [");
    text += fileName;
    text += QLatin1Char('#');
    text += entry.Caller;
    text += QLatin1Char('@');
    text += QString::number(entry.LineNumber);
    text += QLatin1String("] ");
    text += entry.Message;
    return text;
}

} // namespace Lumivast::Common::Debugging::Log
