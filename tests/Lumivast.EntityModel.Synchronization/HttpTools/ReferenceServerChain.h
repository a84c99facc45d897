#pragma once

#include "tests/Lumivast.EntityModel.Synchronization/HttpTools/TokenChainFixture.h"

#include "tools/ReferenceServer/Server.h"

#include <gtest/gtest.h>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Testing {

//! The reference server with one user and one entity path, and the engine's chain pointed at it.
class ReferenceServerChain : public ::testing::Test
{
protected:
    static inline const QString Email = QStringLiteral("technician@example.com");
    static inline const QString Password = QStringLiteral("s3cret");
    static inline const QString Moulds = QStringLiteral("api/product-data");

    void SetUp() override
    {
        Server = std::make_unique<ReferenceServer::Server>(CreateServerOptions());
        Server->AddUser(ReferenceServer::UserAccount{Email, Password, QJsonObject{{"name", "Tess"}}});
        Server->AddPath(Moulds);
        Server->Start();
        Chain = std::make_unique<TokenChain>(Server->BaseUrl(), CreateConfiguration());
    }

    //! The options of the server; a test may hook into its replies here.
    [[nodiscard]] virtual ReferenceServer::ServerOptions CreateServerOptions() { return {}; }

    [[nodiscard]] virtual std::shared_ptr<Services::BaseConfiguration> CreateConfiguration()
    {
        return std::make_shared<Services::Configuration::LiveConfiguration>();
    }

    //! Signs the chain in with tokens the server issued.
    void SignIn()
    {
        const ReferenceServer::TokenPair tokens = Server->IssueTokens(Email);
        Chain->DataProvider->SetAuthentication(TokenChain::Auth(tokens.AccessToken, tokens.RefreshToken,
                                                                Common::System::TimeSpan::FromSeconds(double(tokens.ExpiresIn))));
    }

    //! The requests the server received on the path (without leading "/").
    [[nodiscard]] std::vector<ReferenceServer::RequestRecord> RequestsTo(const QString& path) const
    {
        std::vector<ReferenceServer::RequestRecord> matching;
        for (const auto& request : Server->RequestLog())
            if (request.RelativePath() == path)
                matching.push_back(request);
        return matching;
    }

    std::unique_ptr<ReferenceServer::Server> Server;
    std::unique_ptr<TokenChain> Chain;
};

} // namespace Lumivast::EntityModel::Synchronization::Testing
