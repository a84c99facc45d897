#pragma once

#include "Lumivast.Common/Parser/Attributes/FixedWidthConverterType.h"
#include "Lumivast.Common/Parser/Attributes/FixedWidthProperty.h"
#include "Lumivast.Common/Parser/Converters/IFixedWidthConverter.h"
#include "Lumivast.Common/Parser/detail/FromCallingConverter.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QString>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::Common::Parser::Utils {

//! The steps of parsing one field: making its converter, converting its text, and the width a
//! line needs.
class FixedWidthParserUtils
{
public:
    FixedWidthParserUtils() = delete;

    //! A new instance of the converter class.
    [[nodiscard]] static std::shared_ptr<Converters::IFixedWidthConverter<>>
    CreateFixedWitdhConverter(const Attributes::FixedWidthConverterType& t);
    //! Null without a class; otherwise a new instance, except that a converter which cannot
    //! convert from text gives null.
    [[nodiscard]] static std::shared_ptr<Converters::IFixedWidthConverter<>>
    CreateConverterFromType(const std::optional<Attributes::FixedWidthConverterType>& typeConverter);
    //! The converter's `From` of `str`, boxed.
    [[nodiscard]] static std::any ConvertWithConverter(const Converters::IFixedWidthConverter<>& converter,
                                                       const QString& str);
    //! The same for any object with a one-argument `From`.
    template <typename C>
        requires(!std::derived_from<C, Converters::IFixedWidthConverter<>> && detail::HasFromOperation<C>)
    [[nodiscard]] static std::any ConvertWithConverter(C& converter, const QString& str)
    {
        return std::any(converter.From(str));
    }
    //! `ConvertWithConverter` on a new instance of the class.
    [[nodiscard]] static std::any Convert(const Attributes::FixedWidthConverterType& type, const QString& str);

    //! The largest end (`From` + `Length`) of the fields. InvalidOperationException "Sequence
    //! contains no elements" for none.
    template <typename T>
    [[nodiscard]] static std::int32_t CheckMinStringWidth(const std::vector<Attributes::FixedWidthProperty<T>>& infos)
    {
        if (infos.empty())
            ThrowNoElements();
        std::int32_t width = 0;
        for (const auto& info : infos)
            width = std::max(width, info.Attribute().From + info.Attribute().Length);
        return width;
    }

private:
    [[noreturn]] static void ThrowNoElements();
};

} // namespace Lumivast::Common::Parser::Utils
