#pragma once

#include <QString>

#include <any>
#include <typeinfo>

namespace Lumivast::Common::Parser::Converters {

template <typename T = void>
class IFixedWidthConverter;

//! A converter between the text of one fixed-width field and a value, seen without its value
//! type: what the parser holds. `IFixedWidthConverter<>` names it; `IFixedWidthConverter<T>` is
//! the typed contract every converter implements. Converters are stateless and thread-safe.
template <>
class IFixedWidthConverter<void>
{
public:
    virtual ~IFixedWidthConverter() = default;

    [[nodiscard]] virtual bool CanConvertFrom() const = 0;
    [[nodiscard]] virtual bool CanConvertTo() const = 0;

    //! `From` with its result boxed: the call the parser makes without knowing the value type.
    [[nodiscard]] virtual std::any FromAny(const QString& input) const = 0;
    //! The type `From` yields.
    [[nodiscard]] virtual const std::type_info& ValueType() const noexcept = 0;

protected:
    IFixedWidthConverter() = default;
    IFixedWidthConverter(const IFixedWidthConverter&) = default;
    IFixedWidthConverter& operator=(const IFixedWidthConverter&) = default;
};

//! Text of a field to a `T` (`From`) and a `T` to the text of a field of a given width (`To`).
template <typename T>
class IFixedWidthConverter : public IFixedWidthConverter<void>
{
public:
    using Value = T;

    [[nodiscard]] virtual T From(const QString& input) const = 0;
    [[nodiscard]] virtual QString To(const T& output, int width) const = 0;

    [[nodiscard]] std::any FromAny(const QString& input) const override { return std::any(From(input)); }
    [[nodiscard]] const std::type_info& ValueType() const noexcept override { return typeid(T); }
};

} // namespace Lumivast::Common::Parser::Converters
