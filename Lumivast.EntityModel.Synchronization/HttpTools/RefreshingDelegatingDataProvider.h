#pragma once

#include "Lumivast.EntityModel.Synchronization/HttpTools/IRefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/IAppConfiguration.h"

#include <mutex>

namespace Lumivast::EntityModel::Synchronization::HttpTools {

//! The one data provider of the process: it holds at most one authentication, a policy that does
//! nothing until replaced, and a margin of 5 minutes. Thread-safe: the authentication, the policy
//! and the refresh action are guarded by one lock.
class RefreshingDelegatingDataProvider final : public IRefreshingDelegatingDataProvider
{
public:
    //! Throws ArgumentNullException ("appConfig", "refreshStrategy") for absent arguments.
    RefreshingDelegatingDataProvider(Services::Configuration::IAppConfigurationPtr appConfig,
                                     RefreshStrategies::IRefreshStrategyPtr refreshStrategy);

    [[nodiscard]] QCoro::Task<Models::Login::AuthenticationPtr> GetAuthentication() override;
    void SetAuthentication(Models::Login::AuthenticationPtr auth) override;
    [[nodiscard]] Common::HttpTools::IAsyncPolicyPtr Policy() const override;
    //! Throws ArgumentNullException ("value") for a null policy.
    void SetPolicy(Common::HttpTools::IAsyncPolicyPtr value);
    //! The action set last, or OnRefreshedAuthentication while none is set.
    [[nodiscard]] RefreshAction OnRefresh() const override;
    void SetOnRefresh(RefreshAction value) override;
    [[nodiscard]] QCoro::Task<QString> GetRefreshUrl() override;
    [[nodiscard]] RefreshStrategies::IRefreshStrategyPtr RefreshStrategy() const override
    {
        return _refreshStrategy;
    }
    [[nodiscard]] Common::System::TimeSpan TimeUntilExpirationIn() const override;
    void SetTimeUntilExpirationIn(Common::System::TimeSpan value);
    void Authenticate(Common::Net::Http::HttpRequest& request,
                      const Models::Login::Authentication& authentication) override;
    [[nodiscard]] bool IsAuthenticationEndpoint(const QUrl& requestUri) const override;

    //! The configuration's base address joined with its refresh path. Throws
    //! ArgumentNullException ("path1") without a base address, ("path2") without a refresh path,
    //! and ArgumentException ("baseUrl") for a base address that may not carry a refresh token.
    [[nodiscard]] QString RefreshURL() const;

    //! The action handed out while none is set: it does nothing.
    static void OnRefreshedAuthentication(Models::Login::AuthenticationPtr auth);

private:
    const Services::Configuration::IAppConfigurationPtr _appConfig;
    const RefreshStrategies::IRefreshStrategyPtr _refreshStrategy;

    mutable std::mutex _mutex;
    Models::Login::AuthenticationPtr _authentication;
    Common::HttpTools::IAsyncPolicyPtr _policy;
    RefreshAction _onRefresh;
    Common::System::TimeSpan _timeUntilExpirationIn;
};

} // namespace Lumivast::EntityModel::Synchronization::HttpTools
