/*
 * Adds a parameter's whole number to an int, in one direction only.
 */
#include "Ostrel_ServiceApp.Core/Shared/Converters/AddIntValueToIntConverter.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <cstdint>

namespace Ostrel_ServiceApp::Core::Shared::Converters {

QVariant AddIntValueToIntConverter::Convert(const QVariant& value, const QVariant& parameter) const
{
    // The type must be exactly int: a text "5" or a 64-bit 5 comes back as it is.
    if (value.typeId() != QMetaType::Int || !parameter.isValid() || parameter.isNull())
        return value;
    bool ok = false;
    // Going through text accepts the number 5 and the text " 5 " alike.
    const int addend = parameter.toString().trimmed().toInt(&ok);
    if (!ok)
        return value;
    // Unsigned arithmetic wraps where a signed overflow would be undefined.
    const auto sum = static_cast<std::uint32_t>(value.toInt()) + static_cast<std::uint32_t>(addend);
    // With the value 2147483647 and the parameter "1" the result is -2147483648.
    return QVariant(static_cast<int>(static_cast<std::int32_t>(sum)));
}

QVariant AddIntValueToIntConverter::ConvertBack(const QVariant&, const QVariant&) const
{
    throw Lumivast::Common::System::NotImplementedException();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Converters
