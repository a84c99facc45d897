#pragma once

#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"

#include <QString>

#include <any>
#include <type_traits>
#include <utility>

namespace Lumivast::Common::Parser::detail {

//! An object with a public one-argument `From` operation.
template <typename C>
concept HasFromOperation = requires(C& converter, const QString& input) {
    { converter.From(input) };
    requires !std::is_void_v<decltype(converter.From(input))>;
};

//! Serves an object that only has a `From` operation as a converter: any such object may convert
//! a field, as if its "From" were called by name. It can convert from text only.
template <typename C>
class FromCallingConverter final : public Converters::IFixedWidthConverter<>
{
public:
    using Value = std::decay_t<decltype(std::declval<C&>().From(std::declval<const QString&>()))>;

    [[nodiscard]] bool CanConvertFrom() const override { return true; }
    [[nodiscard]] bool CanConvertTo() const override { return false; }
    [[nodiscard]] std::any FromAny(const QString& input) const override { return std::any(_converter.From(input)); }
    [[nodiscard]] const std::type_info& ValueType() const noexcept override { return typeid(Value); }

private:
    mutable C _converter;
};

} // namespace Lumivast::Common::Parser::detail
