#pragma once

#include "Lumivast.Common/System/DateTimeOffset.h"

#include <QJsonValue>

#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

//! Reads "expires_in" of a sign-in or refresh reply: a whole number of seconds from now.
class ExpirationConverter
{
public:
    ExpirationConverter() = delete;

    [[nodiscard]] static constexpr bool CanRead() noexcept { return true; }
    [[nodiscard]] static constexpr bool CanWrite() noexcept { return false; }
    [[nodiscard]] static bool CanConvert(const std::type_info& objectType) noexcept
    {
        return objectType == typeid(Common::System::DateTimeOffset);
    }
    //! Now plus the value in seconds; FormatException for a value that is no integer.
    [[nodiscard]] static Common::System::DateTimeOffset ReadJson(const QJsonValue& value);
    //! Always NotSupportedException.
    [[noreturn]] static void WriteJson();
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Login
