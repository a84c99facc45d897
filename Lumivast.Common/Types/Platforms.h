/*
 * Declares the platform enumeration with two tables beside it: a Boost.Describe description of the
 * enumerators and a list of display texts.
 */
#pragma once

#include "Lumivast.Common/Attributes/EnumStringValues.h"

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Lumivast::Common::Types {

//! The platform an application runs on; each member carries its display name.
enum class Platforms : std::int32_t
{
    Unknown = 0,
    Android = 1,
    Ios = 2,
    WindowsPhone = 3,
    WindowsStore = 4,
    Console = 5,
};

// A new member must be added here and to Entries as well; neither list follows the enum by itself.
BOOST_DESCRIBE_ENUM(Platforms, Unknown, Android, Ios, WindowsPhone, WindowsStore, Console)

} // namespace Lumivast::Common::Types

template <>
struct Lumivast::Common::Attributes::EnumStringValues<Lumivast::Common::Types::Platforms>
{
    using Platforms = Lumivast::Common::Types::Platforms;
    // Display text can differ from the enumerator's name, as "iOS" does for Ios.
    static constexpr EnumStringValue<Platforms> Entries[] = {
        {Platforms::Unknown, u"Unknown"},
        {Platforms::Android, u"Android"},
        {Platforms::Ios, u"iOS"},
        {Platforms::WindowsPhone, u"Windows Phone"},
        {Platforms::WindowsStore, u"Windows Store"},
        {Platforms::Console, u"Console"},
    };
};
