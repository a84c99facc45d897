#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/detail/LoginBodies.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"

#include "Lumivast.Common/Net/Http/JsonHttpClient.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Login {

//! Posts credentials to the configuration's sign-in path and reads the reply as a U. T names
//! the kind of credentials it is meant for.
template <typename T>
class LoginAuthenticationSenderGeneric
{
public:
    //! Throws ArgumentNullException ("jsonHttpClient", "config").
    LoginAuthenticationSenderGeneric(std::shared_ptr<Common::Net::Http::JsonHttpClient> jsonHttpClient,
                                     Configuration::IAppConfigurationPtr config)
        : _client(jsonHttpClient ? std::move(jsonHttpClient)
                                 : throw Common::System::ArgumentNullException(QStringLiteral("jsonHttpClient")))
        , _config(config ? std::move(config) : throw Common::System::ArgumentNullException(QStringLiteral("config")))
    {
    }

    //! Fails with ApiException for a reply that is no success.
    template <typename U>
    [[nodiscard]] QCoro::Task<U> Post(const Models::Login::ILoginIdentification& identification)
    {
        return _client->template PostParsed<U>(_config->LoginUrl(),
                                               Models::Login::detail::LoginBody::From(identification));
    }

private:
    const std::shared_ptr<Common::Net::Http::JsonHttpClient> _client;
    const Configuration::IAppConfigurationPtr _config;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Login
