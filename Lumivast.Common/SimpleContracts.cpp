#include "Lumivast.Common/SimpleContracts.h"

#include "Lumivast.Common/System/CallerInfo.h"

namespace Lumivast::Common {

void SimpleContracts::Requires(bool requirement, const QString& reason)
{
    Requires<System::Exception>(requirement, reason);
}

void SimpleContracts::ThrowIllegalNull(const std::source_location& location)
{
    // The full path as the build recorded it, not cut to the file name.
    throw System::ArgumentNullException(QStringLiteral("Illegal null value in file %1#%2 line %3")
                                            .arg(QString::fromUtf8(location.file_name()),
                                                 System::MemberName(location),
                                                 QString::number(location.line())));
}

} // namespace Lumivast::Common
