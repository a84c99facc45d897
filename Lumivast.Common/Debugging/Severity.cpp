#include "Lumivast.Common/Debugging/Severity.h"

namespace Lumivast::Common::Debugging {

QString ToString(Severity severity)
{
    switch (severity) {
    case Severity::Trace:
        return QStringLiteral("Trace");
    case Severity::Debug:
        return QStringLiteral("Debug");
    case Severity::Info:
        return QStringLiteral("Info");
    case Severity::Warning:
        return QStringLiteral("Warning");
    case Severity::Error:
        return QStringLiteral("Error");
    }
    return QString::number(static_cast<std::int32_t>(severity));
}

} // namespace Lumivast::Common::Debugging
