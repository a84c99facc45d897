/*
 * Holds one process-wide replacement for the server address, taken from the command line or else
 * from an environment variable. Addresses from either source and those given to Set go through
 * Checked before use. A mutex guards the stored value, and readers get a copy.
 */
#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"

#include "Lumivast.EntityModel.Synchronization/Services/Configuration/ServerAddress.h"

#include <QtGlobal>

#include <mutex>

namespace Ostrel_ServiceApp::Core::Shared::Configuration {

namespace {

std::mutex overrideMutex;
std::optional<QString> current;

QString Checked(const QString& address)
{
    using Lumivast::EntityModel::Synchronization::Services::Configuration::ServerAddress;
    (void)ServerAddress::Require(address, QStringLiteral("server-url"));
    // An address ending in "/api" becomes "/api/"; one that ends with a slash stays unchanged, so
    // the second check through Set adds nothing.
    return address.endsWith(u'/') ? address : address + u'/';
}

} // namespace

std::optional<QString> ServerUrlOverride::FromCommandLine(const QStringList& arguments)
{
    const QString option = QString::fromLatin1(Option);
    const QString withValue = option + u'=';
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // The first match wins. The bare option as last argument has no value and is passed over.
        if (arguments[i] == option && i + 1 < arguments.size())
            return Checked(arguments[i + 1]);
        if (arguments[i].startsWith(withValue))
            return Checked(arguments[i].mid(withValue.size()));
    }
    const QString fromEnvironment = qEnvironmentVariable(EnvironmentVariable);
    if (!fromEnvironment.isEmpty())
        return Checked(fromEnvironment);
    return std::nullopt;
}

std::optional<QString> ServerUrlOverride::ApplyCommandLine(const QStringList& arguments)
{
    const std::optional<QString> address = FromCommandLine(arguments);
    // Without a new address, one set earlier stays.
    if (address)
        Set(address);
    return Current();
}

void ServerUrlOverride::Set(const std::optional<QString>& baseUrl)
{
    // Checked before locking, so a throw leaves the old value.
    const std::optional<QString> value = baseUrl ? std::optional<QString>(Checked(*baseUrl)) : std::nullopt;
    const std::lock_guard lock(overrideMutex);
    current = value;
}

std::optional<QString> ServerUrlOverride::Current()
{
    const std::lock_guard lock(overrideMutex);
    return current;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Configuration
