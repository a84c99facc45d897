#pragma once

#include "tools/ReferenceServer/FaultPlan.h"
#include "tools/ReferenceServer/RequestRecord.h"
#include "tools/ReferenceServer/ServerOptions.h"
#include "tools/ReferenceServer/TokenStore.h"
#include "tools/ReferenceServer/UserAccount.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace ReferenceServer {

//! A local master-data server: the peer the synchronisation talks to, kept in memory and served
//! over loopback by a pool of threads (in-process for tests, or by the reference-server program).
//!
//! What it serves (B = BaseUrl(), E = any entity path such as "api/product-data"):
//! - GET B: 200, the reachability probe.
//! - POST B+"api/auth/login" {"email","password"}: {"access_token","refresh_token","expires_in",
//!   "user"}; 401 for wrong credentials, 422 for a body without both.
//! - POST B+"api/auth/refresh" {"refresh_token"}: new tokens without "user"; the refresh token is
//!   used up (rotation), a reused or unknown one gets 401.
//! - Every other route needs "Authorization: Bearer <access token>"; a missing, unknown or
//!   expired token gets 401.
//! - GET E/sync[?version=N][&page=P]: the rows with a version above N (all rows without N),
//!   soft-deleted ones included, ordered by version, in pages of PageSize with the page envelope
//!   ("data", "current_page", "last_page", "per_page", "total", "from", "to", the "*_page_url"
//!   links, "path", "max_version" = the highest version in the page, null for an empty page).
//!   The links are absolute on the server's own origin and repeat the filter.
//! - GET E/snapshot[?page=P]: {"Id","Version"} of every live row, ordered by id, same envelope.
//! - POST E (row with its "Id"): 201 with the stored row; a repeated Id answers 200 with the
//!   stored row unchanged (idempotent create).
//! - PUT E/{id}: 200 with the stored row; 404 for an unknown id.
//! - DELETE E/{id}: soft delete (sets "deleted_at", new version); 204, also for an unknown or
//!   already deleted id.
//! - GET E/{id}: the row (deleted rows too); 404 for an unknown id.
//! - GET B+"api/blobs/raw/{id}": the stored bytes; POST it, multipart with the part "content":
//!   stores (or overwrites) the bytes, 201.
//! Stored rows get "version" (the path's next version), "updated_at" (server time),
//! "created_at" (kept, or server time) and "deleted_at" (kept, or null). Ids are compared without
//! regard to case. An entity path exists once rows were put on it or AddPath named it; other
//! paths answer 404. Repeated slashes in a request path count as one. JSON replies of 1 KiB or
//! more are gzipped for clients that accept gzip. Error replies carry {"message": text} only.
//!
//! Typical use in a test:
//!     ReferenceServer::Server server;                 // ServerOptions: page size, TLS, ...
//!     server.AddUser({email, password, {}});
//!     server.PutRows(u"api/product-data"_s, rows);
//!     server.Start();                                 // 127.0.0.1, ephemeral port
//!     client.SetBaseAddress(QUrl(server.BaseUrl()));  // with server.IssueTokens(email) or a sign-in
//!     server.Faults().Add({.Kind = FaultKind::Status, .Path = u"api/product-data/sync"_s, .Status = 503});
//!     ... run the client ...
//!     server.RequestLog(u"api/product-data/sync"_s), server.Rows(u"api/product-data"_s)
//!
//! Thread-safe: every member may be called while the server serves.
class Server
{
public:
    explicit Server(ServerOptions options = {});
    //! Stops the server.
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    //! Binds and starts serving. Throws std::invalid_argument for a host that is not loopback,
    //! std::runtime_error when the port cannot be bound or the TLS identity is unusable.
    void Start();
    //! Stops serving and waits for the serving threads: requests in flight end (a fault's delay is
    //! cut short), idle keep-alive connections close within a second.
    void Stop();
    [[nodiscard]] bool IsRunning() const;

    [[nodiscard]] int Port() const;
    //! "http://127.0.0.1:{port}/" ("https://..." with TLS): the base address of the client.
    [[nodiscard]] QString BaseUrl() const;
    //! BaseUrl followed by the path (a leading "/" of the path is dropped).
    [[nodiscard]] QString Url(const QString& path) const;

    //! Reads a seed file (see LoadSeed); throws std::runtime_error when it cannot be read or parsed.
    void LoadSeedFile(const QString& filePath);
    //! Seeds users, rows and blob files:
    //! {"users": [{"email","password","user": {...}}], "paths": {"api/x": [row, ...]},
    //!  "blobs": [{"id", "base64"}]}. Every member is optional; rows are put as by PutRows.
    void LoadSeed(const QJsonObject& seed);

    //! Adds or replaces a user; returns the completed "user" object of its sign-in replies.
    QJsonObject AddUser(const UserAccount& user);
    //! Tokens for a user without a sign-in request (for clients that start signed in).
    [[nodiscard]] TokenPair IssueTokens(const QString& email);
    //! Every access token issued so far is expired from now on (the next use gets 401).
    void ExpireAccessTokens();
    void SetAccessTokenLifetime(std::chrono::seconds lifetime);
    //! Sign-in requests with a readable body received so far, successful or not.
    [[nodiscard]] int LoginCount() const;
    //! Refresh requests with a readable body received so far, successful or not.
    [[nodiscard]] int RefreshCount() const;

    //! Makes the entity path known (without rows).
    void AddPath(const QString& path);
    //! Stores rows on the path as changes made on the server, in the given order (each takes the
    //! next version); returns the stored rows. Every row needs an "Id".
    QList<QJsonObject> PutRows(const QString& path, const QList<QJsonObject>& rows);
    QJsonObject PutRow(const QString& path, const QJsonObject& row);
    //! Soft-deletes a row as a deletion on the server would; false for an unknown id.
    bool DeleteRow(const QString& path, const QString& id);
    //! Removes a row without a trace in the change feed (only the snapshot shows it is gone).
    bool PurgeRow(const QString& path, const QString& id);
    //! The stored row, deleted or not.
    [[nodiscard]] std::optional<QJsonObject> Row(const QString& path, const QString& id) const;
    //! Every stored row of the path, deleted ones included, ordered by version.
    [[nodiscard]] QList<QJsonObject> Rows(const QString& path) const;
    //! The highest version handed out on the path (0 when there is none).
    [[nodiscard]] qint64 MaxVersion(const QString& path) const;
    //! Rows per page from now on.
    void SetPageSize(int pageSize);

    void PutBlob(const QString& id, const QByteArray& bytes);
    [[nodiscard]] std::optional<QByteArray> Blob(const QString& id) const;

    //! The fault switches; rules take effect with the next request.
    [[nodiscard]] FaultPlan& Faults();

    //! Every request received so far (since the last ClearRequestLog), in order of arrival.
    [[nodiscard]] std::vector<RequestRecord> RequestLog() const;
    //! The logged requests for one path (without leading "/" and query, repeated slashes as one):
    //! RequestLog(u"api/auth/refresh"_s) lists the refreshes.
    [[nodiscard]] std::vector<RequestRecord> RequestLog(const QString& path) const;
    void ClearRequestLog();
    //! How many requests the server has received in its life; the next one gets this number + 1.
    [[nodiscard]] qint64 RequestCount() const;

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace ReferenceServer
