/*
 * Negates a variant read as a boolean, in one direction only.
 */
#include "Ostrel_ServiceApp.Core/Shared/Converters/InverseBoolConverter.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Ostrel_ServiceApp::Core::Shared::Converters {

bool InverseBoolConverter::Convert(const QVariant& value) const
{
    // An invalid variant reads as false, so it gives true.
    return !value.toBool();
}

QVariant InverseBoolConverter::ConvertBack(const QVariant&) const
{
    throw Lumivast::Common::System::NotImplementedException();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Converters
