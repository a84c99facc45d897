#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Events {

//! The failure that ended a sign-in, as a value: the status code of the server's reply when the
//! server answered with an error, and the failure's message. It holds nothing of the request, so
//! the password that was sent never travels with it.
struct LoginError
{
    //! The numeric status of the server's error reply; none when the server gave no such reply
    //! (no network, a time-out, an unreadable reply, a failure of the user service).
    std::optional<int> StatusCode;
    //! The failure's message; for an error reply "[{code}] ({name}-{reason}): {reply text}".
    QString Message;

    //! The value of a caught failure; a null pointer gives an empty message without status.
    [[nodiscard]] static LoginError From(const std::exception_ptr& failure);

    friend bool operator==(const LoginError&, const LoginError&) = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Events
