#pragma once

#include "Lumivast.Common/Debugging/Severity.h"
#include "Lumivast.Common/System/DateTime.h"

#include <QString>

namespace Lumivast::Common::Debugging::Log {

//! One log entry: the message and its severity, when it was made, and the calling member, line
//! and source file. A plain value; copies share their texts.
class LogEntry
{
public:
    //! All fields empty, `Timestamp` unset.
    LogEntry() = default;
    //! Sets the message and severity and stamps `Timestamp` with the local date and time.
    LogEntry(QString message, Debugging::Severity severity);

    //! May be null.
    QString Message;
    Debugging::Severity Severity{};
    //! Local wall-clock time.
    System::DateTime Timestamp;
    QString Caller;
    int LineNumber = 0;
    //! The source file's path as the build recorded it.
    QString Path;
};

} // namespace Lumivast::Common::Debugging::Log
