#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Configuration {

//! A base address given at start-up (option "--server-url", else the environment variable
//! "OSTREL_SERVER_URL") that replaces the built-in address of every server configuration, so the
//! application can run against another server (the reference server on this device). Checked
//! like every server address: https, or plain http to a loopback host only. Set once at start-up,
//! before the configurations are read.
class ServerUrlOverride
{
public:
    ServerUrlOverride() = delete;

    static constexpr const char* Option = "--server-url";
    static constexpr const char* EnvironmentVariable = "OSTREL_SERVER_URL";

    //! The address from the arguments ("--server-url URL" or "--server-url=URL"), else from the
    //! environment; none when neither gives one. Throws ArgumentException ("server-url") for an
    //! address that is not acceptable. The address is normalised to end in "/".
    [[nodiscard]] static std::optional<QString> FromCommandLine(const QStringList& arguments);
    //! Applies FromCommandLine; returns what is in force afterwards.
    static std::optional<QString> ApplyCommandLine(const QStringList& arguments);

    //! Throws ArgumentException ("server-url") for an address that is not acceptable; none clears.
    static void Set(const std::optional<QString>& baseUrl);
    [[nodiscard]] static std::optional<QString> Current();
};

} // namespace Ostrel_ServiceApp::Core::Shared::Configuration
