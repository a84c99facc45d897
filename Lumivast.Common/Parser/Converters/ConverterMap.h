#pragma once

#include "Lumivast.Common/Collection/OrderedMap.h"
#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Lumivast::Common::Parser::Converters {

//! The converter of each property type that a field may have without naming a converter:
//! bool, 32-bit integer and its optional, string, double, 64-bit integer, date-time with offset
//! and its optional. Filled once; the shared converters are stateless, so safe from any thread.
class ConverterMap
{
public:
    ConverterMap() = delete;

    using Table = Collection::OrderedMap<std::type_index, std::shared_ptr<IFixedWidthConverter<>>>;

    [[nodiscard]] static const Table& Converters();

    //! The converter of `T`; an enumeration uses the 32-bit integer converter.
    //! KeyNotFoundException for a type without one.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<IFixedWidthConverter<>> GetForType()
    {
        if constexpr (std::is_enum_v<T>)
            return GetForType(typeid(std::int32_t));
        else
            return GetForType(typeid(T));
    }
    //! The converter registered for the type; KeyNotFoundException for a type without one.
    [[nodiscard]] static std::shared_ptr<IFixedWidthConverter<>> GetForType(const std::type_info& type);
};

} // namespace Lumivast::Common::Parser::Converters
