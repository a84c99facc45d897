#pragma once

#include "Lumivast.Common/System/DateTimeOffset.h"

#include <QJsonValue>

#include <typeinfo>

namespace Ostrel_ServiceApp::Core::Shared::Services::Auth {

//! Reads the token expiry of the sign-in reply ("expires_in"): a 32-bit whole number of seconds
//! from the moment the reply is read, on the device's local clock with its offset from UTC.
//! Reading only.
class TickToDateTimeOffsetConverter
{
public:
    TickToDateTimeOffsetConverter() = delete;

    [[nodiscard]] static constexpr bool CanRead() noexcept { return true; }
    [[nodiscard]] static constexpr bool CanWrite() noexcept { return false; }
    [[nodiscard]] static bool CanConvert(const std::type_info& objectType) noexcept
    {
        return objectType == typeid(Lumivast::Common::System::DateTimeOffset);
    }
    //! The local time now plus the value in seconds.
    [[nodiscard]] static Lumivast::Common::System::DateTimeOffset ReadJson(const QJsonValue& value);
    //! `now` plus the value in seconds, keeping the offset of `now`. FormatException for a value
    //! that is no whole number in the 32-bit range.
    [[nodiscard]] static Lumivast::Common::System::DateTimeOffset ReadJson(const QJsonValue& value,
                                                                          const Lumivast::Common::System::DateTimeOffset& now);
    //! Always NotImplementedException.
    [[noreturn]] static void WriteJson();
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Auth
