/*
 * Gives the HTTP tests a fresh server, user and signed-in client for each test, together with
 * helpers that build rows with predictable ids and unpack replies.
 */
#pragma once

#include "tools/ReferenceServer/Server.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ReferenceServer::Testing {

inline const QString TestEmail = QStringLiteral("technician@example.com");
inline const QString TestPassword = QStringLiteral("s3cret");
inline const QString Moulds = QStringLiteral("api/product-data");

//! A running server with one user and a signed-in client (plain httplib, so every byte on the
//! wire is what the test sees).
class ServerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServerOptions options;
        // Small enough that a handful of rows spans several pages; the paging tests count on this
        // value.
        options.PageSize = 2;
        server = std::make_unique<Server>(options);
        server->AddUser(UserAccount{TestEmail, TestPassword, QJsonObject{{QStringLiteral("name"), QStringLiteral("Tess")}}});
        server->AddPath(Moulds);
        server->Start();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(5, 0);
        token = server->IssueTokens(TestEmail).AccessToken;
        client->set_bearer_token_auth(token.toStdString());
    }

    // Pads the number to 12 decimal digits, so 42 ends in 000000000042 and ids sort like their
    // numbers.
    static QString Guid(int n) { return QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')); }

    static QJsonObject Mould(int n, const QString& name = {})
    {
        return QJsonObject{{QStringLiteral("Id"), Guid(n)},
            {QStringLiteral("name"), name.isEmpty() ? QStringLiteral("Mould %1").arg(n) : name}};
    }

    static QJsonObject Json(const httplib::Result& result)
    {
        // A missing reply is recorded as a failure and gives an empty object, so the caller's
        // checks fail without touching a null result.
        EXPECT_TRUE(result) << "no reply";
        if (!result)
            return {};
        return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    }

    //! Path and query of an absolute link on the server, for the httplib client.
    [[nodiscard]] std::string Relative(const QString& link) const
    {
        // Drops the base URL's final slash, so the remainder keeps its leading one, as in
        // /api/product-data/sync?page=2.
        const QString origin = server->BaseUrl().chopped(1);
        EXPECT_TRUE(link.startsWith(origin)) << link.toStdString();
        return link.mid(origin.size()).toStdString();
    }

    // Members are destroyed in reverse order, so the client goes before the server.
    std::unique_ptr<Server> server;
    std::unique_ptr<httplib::Client> client;
    QString token;
};

} // namespace ReferenceServer::Testing
