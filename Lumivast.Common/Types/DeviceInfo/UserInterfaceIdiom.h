#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Lumivast::Common::Types::DeviceInfo {

//! The kind of device the user interface is laid out for.
enum class UserInterfaceIdiom : std::int32_t
{
    Unspecified = 0,
    Phone = 1,
    Tablet = 2,
    TV = 3,
    Car = 4,
    Watch = 5,
};

BOOST_DESCRIBE_ENUM(UserInterfaceIdiom, Unspecified, Phone, Tablet, TV, Car, Watch)

} // namespace Lumivast::Common::Types::DeviceInfo
