#pragma once

#include "Lumivast.Common/Parser/Attributes/FixedWidthProperty.h"

#include <vector>

namespace Lumivast::Common::Parser::Attributes {

//! The fixed-width fields of a record type, in declaration order. Specialise it beside the
//! record:
//!
//!     template <> struct Lumivast::Common::Parser::Attributes::FixedWidthFields<Article>
//!     {
//!         static std::vector<FixedWidthProperty<Article>> Properties()
//!         {
//!             return {{QStringLiteral("Number"), &Article::Number, {0, 8}},
//!                     {QStringLiteral("Price"), &Article::Price,
//!                      {8, 7, FixedWidthConverterType::Of<Converters::Decimal2Converter>()}}};
//!         }
//!     };
//!
//! A type without a specialisation has no fixed-width fields.
template <typename T>
struct FixedWidthFields
{
    static std::vector<FixedWidthProperty<T>> Properties() { return {}; }
};

} // namespace Lumivast::Common::Parser::Attributes
