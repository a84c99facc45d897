/*
 * Creates field converters and runs them on text. FixedWidthSequence asks for the converter named
 * by the field's annotation and uses the property's mapped one when it gets null. Converted values
 * travel as std::any, so their type is checked only on assignment.
 */
#include "Lumivast.Common/Parser/Utils/FixedWidthParserUtils.h"

namespace Lumivast::Common::Parser::Utils {

std::shared_ptr<Converters::IFixedWidthConverter<>>
FixedWidthParserUtils::CreateFixedWitdhConverter(const Attributes::FixedWidthConverterType& t)
{
    return t.CreateInstance();
}

std::shared_ptr<Converters::IFixedWidthConverter<>>
FixedWidthParserUtils::CreateConverterFromType(const std::optional<Attributes::FixedWidthConverterType>& typeConverter)
{
    if (!typeConverter)
        return nullptr;
    auto converter = CreateFixedWitdhConverter(*typeConverter);
    // A converter that cannot read is treated like an absent one, which triggers the caller's
    // fallback instead of an error.
    if (!converter->CanConvertFrom())
        return nullptr;
    return converter;
}

std::any FixedWidthParserUtils::ConvertWithConverter(const Converters::IFixedWidthConverter<>& converter,
                                                     const QString& str)
{
    return converter.FromAny(str);
}

std::any FixedWidthParserUtils::Convert(const Attributes::FixedWidthConverterType& type, const QString& str)
{
    // Unlike CreateConverterFromType, this does not ask CanConvertFrom first.
    return ConvertWithConverter(*CreateFixedWitdhConverter(type), str);
}

void FixedWidthParserUtils::ThrowNoElements()
{
    throw System::InvalidOperationException(QStringLiteral("Sequence contains no elements"));
}

} // namespace Lumivast::Common::Parser::Utils
