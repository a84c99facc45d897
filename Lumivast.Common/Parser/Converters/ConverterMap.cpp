/*
 * Holds the default converter for each supported property type and looks types up. The first call
 * of Converters fills the table through Register, and later calls return that same table. Both
 * GetForType overloads end in the lookup here, the template after replacing an enumeration by its
 * 32-bit integer type.
 */
#include "Lumivast.Common/Parser/Converters/ConverterMap.h"

#include "Lumivast.Common/Parser/Converters/BoolConverter.h"
#include "Lumivast.Common/Parser/Converters/DateTimeOffsetConverter.h"
#include "Lumivast.Common/Parser/Converters/DoubleConverter.h"
#include "Lumivast.Common/Parser/Converters/IntConverter.h"
#include "Lumivast.Common/Parser/Converters/LongConverter.h"
#include "Lumivast.Common/Parser/Converters/NullableDateTimeOffsetConverter.h"
#include "Lumivast.Common/Parser/Converters/NullableIntConverter.h"
#include "Lumivast.Common/Parser/Converters/StringConverter.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <optional>

namespace Lumivast::Common::Parser::Converters {

namespace {

template <typename Converter>
void Register(ConverterMap::Table& table)
{
    // The key comes from the converter's own Value alias, so an entry cannot be filed under a type
    // that its From does not yield.
    table.Add(std::type_index(typeid(typename Converter::Value)), std::make_shared<Converter>());
}

} // namespace

const ConverterMap::Table& ConverterMap::Converters()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const Table converters = [] {
        Table table;
        Register<BoolConverter>(table);
        Register<IntConverter>(table);
        Register<NullableIntConverter>(table);
        Register<StringConverter>(table);
        Register<DoubleConverter>(table);
        Register<LongConverter>(table);
        Register<DateTimeOffsetConverter>(table);
        Register<NullableDateTimeOffsetConverter>(table);
        return table;
    }();
    return converters;
}

std::shared_ptr<IFixedWidthConverter<>> ConverterMap::GetForType(const std::type_info& type)
{
    // The match is on the exact type, so an optional needs an entry separate from its plain type.
    if (const auto* converter = Converters().TryGet(std::type_index(type)))
        return *converter;
    throw System::KeyNotFoundException(
        QStringLiteral("The given key '%1' was not present in the dictionary.").arg(System::FullTypeName(type)));
}

} // namespace Lumivast::Common::Parser::Converters
