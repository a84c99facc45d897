/*
 * Turns the presence of a value into a visibility flag, in one direction only.
 */
#include "Ostrel_ServiceApp.Core/Shared/Converters/NullVisibilityConverter.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Ostrel_ServiceApp::Core::Shared::Converters {

bool NullVisibilityConverter::Convert(const QVariant& value) const
{
    // A variant that holds a null pointer counts as none too; with `Inverse` set it gives false.
    const bool isNone = !value.isValid() || value.isNull();
    return Inverse ? !isNone : isNone;
}

QVariant NullVisibilityConverter::ConvertBack(const QVariant&) const
{
    throw Lumivast::Common::System::NotImplementedException();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Converters
