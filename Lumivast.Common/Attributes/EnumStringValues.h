#pragma once

#include <boost/describe/enum.hpp>

#include <QStringView>

#include <array>
#include <type_traits>

namespace Lumivast::Common::Attributes {

//! One member of an enumeration with the text it carries.
template <typename E>
struct EnumStringValue
{
    E Member;
    QStringView Value;
};

//! The texts the members of enumeration E carry. An enumeration with texts specialises this
//! next to its definition (and describes its members with BOOST_DESCRIBE_ENUM):
//!
//!     template <> struct EnumStringValues<Platforms> {
//!         static constexpr EnumStringValue<Platforms> Entries[] = {
//!             {Platforms::Ios, u"iOS"}, ... };
//!     };
//!
//! Members missing from Entries carry no text; the primary template gives none to any member.
//! The table is plain compile-time data: nothing needs registering at start-up.
template <typename E>
struct EnumStringValues
{
    static_assert(std::is_enum_v<E>);
    static constexpr std::array<EnumStringValue<E>, 0> Entries{};
};

} // namespace Lumivast::Common::Attributes
