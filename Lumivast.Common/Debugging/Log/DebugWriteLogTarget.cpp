/*
 * Sends the formatted line to qDebug where NDEBUG is not defined, and otherwise ignores it.
 */
#include "Lumivast.Common/Debugging/Log/DebugWriteLogTarget.h"

#include <QDebug>

namespace Lumivast::Common::Debugging::Log {

DebugWriteLogTarget::DebugWriteLogTarget(std::shared_ptr<ILogEntryFormatter> formatter)
    : BaseFormattingLogTarget(std::move(formatter))
{
}

void DebugWriteLogTarget::Log(const QString& entry)
{
#ifndef NDEBUG
    // Without `noquote`, qDebug would put the string in quotes and escape some characters.
    qDebug().noquote() << entry;
#else
    Q_UNUSED(entry);
#endif
}

} // namespace Lumivast::Common::Debugging::Log
