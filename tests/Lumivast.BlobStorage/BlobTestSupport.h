/*
 * Gives the blob tests their common parts: a plain in-memory blob, an MD5 hash that counts its
 * calls, and a running reference server with a client signed in to it. BlobWith ties the first two
 * together by giving a blob the checksum of its bytes, so a file holding those bytes matches it.
 * Tests reach a blob's file on the server through Location, and Transfers afterwards tells which
 * blob requests really arrived.
 */
#pragma once

#include "tests/support/AsyncTest.h"
#include "tests/support/LocalBlobServer.h"
#include "tests/support/TemporaryBlobFolder.h"

#include "Lumivast.BlobStorage/Hashing/IBlobHashFunction.h"
#include "Lumivast.BlobStorage/Models/IBlob.h"

#include "tools/ReferenceServer/Server.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Lumivast::BlobStorage::Testing {

//! A blob of the tests: an id, a checksum and a media type, nothing else.
class TestBlob : public Models::IBlob<QUuid>
{
public:
    // With no arguments the blob has a fresh id and an empty checksum, which is enough for tests
    // that only copy files.
    explicit TestBlob(QUuid id = QUuid::createUuid(), QString checksum = QString(),
                      QString mimetype = QStringLiteral("image/jpeg"))
        : _id(id), _checksum(std::move(checksum)), _mimetype(std::move(mimetype))
    {
    }
    QUuid GetId() const override { return _id; }
    void SetId(QUuid id) override { _id = id; }
    QString GetChecksum() const override { return _checksum; }
    void SetChecksum(QString checksum) override { _checksum = std::move(checksum); }
    QString GetMimetype() const override { return _mimetype; }
    void SetMimetype(QString mimetype) override { _mimetype = std::move(mimetype); }
    // The synchronizer's checksum failure quotes this text, and its test compares the whole
    // message.
    QString ToString() const override { return QStringLiteral("TestBlob(%1)").arg(Name()); }
    // The id without braces is both the file name in a blob folder and the last part of the blob's
    // address on the server, so tests use it for either side.
    [[nodiscard]] QString Name() const { return _id.toString(QUuid::WithoutBraces); }

private:
    QUuid _id;
    QString _checksum;
    QString _mimetype;
};

using BlobPtr = std::shared_ptr<Models::IBlob<QUuid>>;
using BlobFolder = Lumivast::Testing::TemporaryBlobFolder;
using Lumivast::Testing::LocalBlobServer;

//! The library compares hash texts only; the tests hash with MD5 in hexadecimal and count calls.
class Md5HashFunction : public Hashing::IBlobHashFunction
{
public:
    QCoro::Task<QString> ComputeHash(QString filePath) override
    {
        // Counted before the file is read, so a call that fails on an unreadable file counts too.
        ++Calls;
        co_return Of(ReadFile(filePath));
    }
    static QString Of(const QByteArray& bytes)
    {
        // toHex gives 32 lower-case digits; the same hash in upper case is a different text to a
        // comparison that respects case.
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        return file.readAll();
    }
    // Atomic, so the count stays exact when hashes are computed on several threads.
    std::atomic<int> Calls{0};
};

// Each call makes a new id, so two calls with equal bytes give two blobs with the same checksum.
inline std::shared_ptr<TestBlob> BlobWith(const QByteArray& bytes)
{
    return std::make_shared<TestBlob>(QUuid::createUuid(), Md5HashFunction::Of(bytes));
}

//! The reference server with one signed-in user, and a client that carries the user's bearer
//! token; blob files live under "api/blobs/raw/{id}".
class ReferenceBlobStore
{
public:
    // The token is issued once and set as a default header, so what is sent through Client carries
    // it without the tests adding anything.
    ReferenceBlobStore()
    {
        Server.AddUser(ReferenceServer::UserAccount{QStringLiteral("blobs@example.com"), QStringLiteral("pw"), {}});
        Server.Start();
        const ReferenceServer::TokenPair tokens = Server.IssueTokens(QStringLiteral("blobs@example.com"));
        Client = std::make_shared<Common::Net::Http::HttpClient>(std::make_shared<Common::Net::Http::QtClientHandler>());
        Client->DefaultRequestHeaders().Add(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + tokens.AccessToken);
    }
    [[nodiscard]] QString Location(const BlobPtr& blob) const
    {
        return Server.Url(QStringLiteral("api/blobs/raw/") + blob->GetId().toString(QUuid::WithoutBraces));
    }
    //! The requests for blob files with that method.
    [[nodiscard]] std::vector<ReferenceServer::RequestRecord> Transfers(const QString& method) const
    {
        // Picks from the server's whole log by method and path prefix and keeps the log's order;
        // requests to other endpoints do not count as transfers.
        std::vector<ReferenceServer::RequestRecord> transfers;
        for (const auto& request : Server.RequestLog())
            if (request.Method == method && request.RelativePath().startsWith(QStringLiteral("api/blobs/raw/")))
                transfers.push_back(request);
        return transfers;
    }
    //! Every blob request with that method is hit by the fault.
    void Fault(ReferenceServer::FaultKind kind, const QString& method, int status = 500)
    {
        ReferenceServer::FaultRule rule;
        rule.Kind = kind;
        rule.Path = QStringLiteral("api/blobs/raw/*");
        rule.Method = method;
        rule.Times = 0;
        rule.Status = status;
        // Rules add up: a second call adds another rule and leaves the first in place.
        Server.Faults().Add(rule);
    }

    // Declared before Client, so on destruction this object's hold on the client is released
    // before the server goes.
    ReferenceServer::Server Server;
    Common::Net::Http::HttpClientPtr Client;
};

} // namespace Lumivast::BlobStorage::Testing
