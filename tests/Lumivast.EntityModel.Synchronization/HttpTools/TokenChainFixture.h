/*
 * Provides a scripted token server and a fully wired client chain that can be pointed at it or at
 * another server. The server compares the bearer of a data request with its current access token,
 * and its refresh route replaces both tokens in one step. In the chain, a refreshed authentication
 * passes through the refresh action into the data provider, from which later requests take their
 * token. Server handlers run on other threads than the test, so the token state is guarded by a
 * mutex and the switches and counters are atomic.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshStrategies/RefreshTokenRefreshStrategy.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingDataProvider.h"
#include "Lumivast.EntityModel.Synchronization/HttpTools/RefreshingDelegatingHandler.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/LiveConfiguration.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/QsConfiguration.h"

#include "Lumivast.Common/System/DateTimeOffset.h"
#include "tests/support/LocalHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace Lumivast::EntityModel::Synchronization::Testing {

//! A fixed application version.
class FixedVersionService final : public Services::Settings::IAppVersionService
{
public:
    explicit FixedVersionService(QString version) : _version(std::move(version)) {}
    [[nodiscard]] QString GetAppVersion() const override { return _version; }

private:
    QString _version;
};

//! A server that knows one access token and one refresh token at a time: "api/data" and
//! "api/echo" (which answers with the request body) answer 401 to any other bearer, "/api/auth/refresh" rotates both tokens for the current refresh token and
//! refuses any other (or every one, when told to), "/api/auth/login" refuses every sign-in.
class TokenServer
{
public:
    // Install only registers handlers that capture this; it reads none of the token state itself.
    TokenServer()
        : _server([this](Lumivast::Testing::LocalHttpServer& server) { Install(server.Server()); })
    {
    }

    [[nodiscard]] Lumivast::Testing::LocalHttpServer& Http() { return _server; }
    // Returns a copy made under the lock, since a refresh may replace the string on a server
    // thread.
    [[nodiscard]] QString AccessToken() const
    {
        std::lock_guard guard(_mutex);
        return QString::fromStdString(_access);
    }
    // Locked separately from AccessToken, so the two calls give a matching pair only while no
    // refresh is in progress.
    [[nodiscard]] QString RefreshToken() const
    {
        std::lock_guard guard(_mutex);
        return QString::fromStdString(_refresh);
    }
    [[nodiscard]] int RefreshCount() const { return _refreshes; }
    // The path must match in full, spelled as the server records it.
    [[nodiscard]] int RequestsTo(const std::string& path) const
    {
        int count = 0;
        for (const auto& request : _server.Requests())
            count += request.Path == path ? 1 : 0;
        return count;
    }
    // Refusing takes precedence over answering null when both are switched on.
    void SetRefuseRefresh(bool value) { _refuse = value; }
    void SetAnswerNullToRefresh(bool value) { _answerNull = value; }
    void SetRefreshDelay(std::chrono::milliseconds value) { _delay = value; }

private:
    void Install(httplib::Server& server)
    {
        // A request without the header yields an empty string here, which never equals the
        // expected bearer, so it gets a 401 as well.
        server.Get("/api/data", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard guard(_mutex);
            if (request.get_header_value("Authorization") == "Bearer " + _access)
                response.set_content(R"({"ok":true})", "application/json");
            else
                response.status = 401;
        });
        server.Post("/api/echo", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard guard(_mutex);
            if (request.get_header_value("Authorization") == "Bearer " + _access)
                response.set_content(request.body, "application/json");
            else
                response.status = 401;
        });
        // Looks at no token, so even a resend with a fresh one is refused. It shares no state and
        // needs no lock.
        server.Get("/api/always401", [](const httplib::Request&, httplib::Response& response) {
            response.status = 401;
        });
        server.Post("/api/auth/login", [](const httplib::Request&, httplib::Response& response) {
            response.status = 401;
            response.set_content(R"({"message":"wrong e-mail or password"})", "application/json");
        });
        server.Post("/api/auth/refresh", [this](const httplib::Request& request, httplib::Response& response) {
            // The delay comes before the lock is taken, so data requests are still answered while
            // a refresh is held up.
            _server.SleepUnlessStopping(_delay.load());
            // Counted before the token is checked, so refused refreshes and null answers are
            // included.
            ++_refreshes;
            // A body that is not a JSON object gives an empty token, which then fails the
            // comparison below.
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
            std::lock_guard guard(_mutex);
            // Check and rotation happen under one lock. If two refreshes arrive with refresh-1,
            // the first changes it to refresh-2 and the second gets a 401.
            if (_refuse || body.value("refresh_token").toString().toStdString() != _refresh) {
                response.status = 401;
                response.set_content(R"({"message":"refresh token refused"})", "application/json");
                return;
            }
            // Returns before the rotation, so the old tokens stay valid at the server.
            if (_answerNull) {
                response.set_content("null", "application/json");
                return;
            }
            // From generation 1 the first rotation gives access-2 and refresh-2. Tests assert
            // these names literally.
            ++_generation;
            _access = "access-" + std::to_string(_generation);
            _refresh = "refresh-" + std::to_string(_generation);
            // The tokens go into the JSON unescaped, which works because they hold only letters,
            // digits and a hyphen.
            response.set_content(R"({"access_token":")" + _access + R"(","refresh_token":")" + _refresh
                                     + R"(","expires_in":3600})",
                                 "application/json");
        });
    }

    // Guards the generation and both tokens; mutable so that the const getters can lock it.
    mutable std::mutex _mutex;
    // Must agree with the suffix of the two initial tokens below.
    int _generation = 1;
    std::string _access = "access-1";
    std::string _refresh = "refresh-1";
    // These are atomic because they are used outside the lock: the test sets or reads them while
    // handlers run.
    std::atomic<int> _refreshes{0};
    std::atomic<bool> _refuse{false};
    std::atomic<bool> _answerNull{false};
    std::atomic<std::chrono::milliseconds> _delay{std::chrono::milliseconds(0)};
    // Declared last so that the state used by its handlers is built before it and destroyed after
    // it.
    Lumivast::Testing::LocalHttpServer _server;
};

//! The engine's chain as the composition root builds it: configuration, the default refresh
//! strategy, the data provider whose refresh action stores the new authentication (as the
//! messenger does), the token handler and the provider.
struct TokenChain
{
    // The refresh action captures this, so the object must not be copied or moved once built.
    explicit TokenChain(const QString& baseUrl,
                        std::shared_ptr<Services::BaseConfiguration> configuration =
                            std::make_shared<Services::Configuration::LiveConfiguration>())
        : Configuration(std::move(configuration))
    {
        // Overwrites whatever base address the given configuration had; the caller's object is
        // shared, not copied.
        Configuration->SetBaseUrl(baseUrl);
        Strategy = HttpTools::RefreshStrategies::RefreshTokenRefreshStrategy::Default();
        DataProvider = std::make_shared<HttpTools::RefreshingDelegatingDataProvider>(Configuration, Strategy);
        // Runs for a null authentication as well, which then empties the provider. Capturing the
        // provider's shared pointer instead of this would make the provider own itself.
        DataProvider->SetOnRefresh([this](Models::Login::AuthenticationPtr auth) {
            ++Refreshed;
            DataProvider->SetAuthentication(auth);
        });
        Handler = std::make_shared<HttpTools::RefreshingDelegatingHandler>(DataProvider);
        // The client shares the same provider and handler as the test, so an authentication stored
        // later applies to its next request.
        Provider = std::make_shared<Services::ClientProvider::HttpClientProvider>(
            Configuration, DataProvider, Handler, std::make_shared<FixedVersionService>("2.1.0.0"));
    }

    //! An authentication with the tokens, valid for the span.
    static Models::Login::AuthenticationPtr Auth(const QString& access, const QString& refresh,
                                                 Common::System::TimeSpan validFor)
    {
        auto auth = std::make_shared<Models::Login::Authentication>();
        auth->AccessToken = access;
        auth->RefreshToken = refresh;
        // The date is fixed at the moment of the call. A negative span, such as minus one minute,
        // gives a token that has already expired.
        auth->AccessTokenExpiryDate = Common::System::DateTimeOffset::UtcNow() + validFor;
        return auth;
    }

    std::shared_ptr<Services::BaseConfiguration> Configuration;
    std::shared_ptr<HttpTools::RefreshStrategies::RefreshTokenRefreshStrategy> Strategy;
    std::shared_ptr<HttpTools::RefreshingDelegatingDataProvider> DataProvider;
    HttpTools::RefreshingDelegatingHandlerPtr Handler;
    std::shared_ptr<Services::ClientProvider::HttpClientProvider> Provider;
    // Counts runs of the refresh action, not attempts: a refused refresh leaves it unchanged.
    int Refreshed = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Testing
