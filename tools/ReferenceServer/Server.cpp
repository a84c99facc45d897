/*
 * Runs an HTTP or HTTPS server on a loopback address that answers logins, table rows and blobs
 * from memory and can spoil its replies on demand. Each request goes through Dispatch on a worker
 * thread: it is logged, resolved to a route, matched against the fault plan, answered by Handle,
 * then bent and compressed. The public methods of Server work on the same tables, blobs and tokens
 * while requests run, so DataMutex guards that state and LogMutex the request log. Start binds
 * before it launches the listening thread; Stop joins that thread before the HTTP object goes.
 */
#include "tools/ReferenceServer/Server.h"

#include "tools/ReferenceServer/EntityTable.h"
#include "tools/ReferenceServer/Compression.h"
#include "tools/ReferenceServer/JsonWriter.h"
#include "tools/ReferenceServer/OpenSslPointers.h"

#include <httplib.h>
#include <openssl/pem.h>

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>

#include <atomic>
#include <map>
#include <shared_mutex>
#include <stdexcept>
#include <thread>

namespace ReferenceServer {

namespace {

// These are compared with normalised paths, so they carry no leading slash.
const QString LoginPath = QStringLiteral("api/auth/login");
const QString RefreshPath = QStringLiteral("api/auth/refresh");
const QString BlobRawPrefix = QStringLiteral("api/blobs/raw/");

//! What a handler answers; turned into the HTTP reply (and bent by faults) in one place.
struct Reply
{
    int Status = 200;
    std::string Body;
    // Dispatch also reads this value to decide on charset and compression: only a body of exactly
    // this type gets them, so blobs go out untouched.
    std::string ContentType = "application/json";
};

// The writer appends straight into the reply's own body, so no second copy of the text is made.
Reply JsonReply(int status, const QJsonObject& object)
{
    Reply reply{status, {}, "application/json"};
    JsonWriter writer(reply.Body);
    writer.Object(object);
    return reply;
}

Reply Message(int status, const char* message)
{
    return JsonReply(status, QJsonObject{{QStringLiteral("message"), QString::fromLatin1(message)}});
}

// UTC with milliseconds, the form handed to the tables and the token store as the time of a
// change.
QString Now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The length is passed on, so a zero byte inside the text does not cut it short.
QString FromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

//! The path without leading "/" and with repeated slashes taken as one (as common web servers do).
QString NormalisePath(const QString& raw)
{
    QString path;
    path.reserve(raw.size());
    for (const QChar c : raw) {
        // Drops a slash at the start or right after another one: "//api//products/" becomes
        // "api/products/". A single slash at the end stays, so that path differs from
        // "api/products".
        if (c == u'/' && (path.isEmpty() || path.endsWith(u'/')))
            continue;
        path.append(c);
    }
    return path;
}

// Gives nullopt for an empty body, for broken JSON and for JSON that is not an object, such as an
// array; callers choose the status to answer.
std::optional<QJsonObject> ParseObject(const std::string& body)
{
    QJsonParseError error{};
    // fromRawData wraps the body without copying it, which holds because the body outlives the
    // parse.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), qsizetype(body.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Throws before any port is bound when the PEM text cannot be read or the key does not match the
// certificate.
std::unique_ptr<httplib::Server> CreateTlsServer(const TlsIdentity& identity)
{
    // The BIO reads from the string's own memory, so the identity must stay alive until both PEM
    // reads are done.
    BioPointer certificateBio(BIO_new_mem_buf(identity.CertificatePem.data(), int(identity.CertificatePem.size())));
    BioPointer keyBio(BIO_new_mem_buf(identity.PrivateKeyPem.data(), int(identity.PrivateKeyPem.size())));
    CertificatePointer certificate(PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr));
    KeyPointer key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    if (!certificate || !key)
        throw std::runtime_error("The TLS certificate or key could not be read");
    // The server's context takes its own references to both.
    auto server = std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
    if (!server->is_valid())
        throw std::runtime_error("The TLS certificate and key do not fit together");
    return server;
}

} // namespace

class Server::Impl
{
public:
    // Tokens takes its lifetime from the Options member, not from the moved-from parameter; this
    // relies on Options being declared before Tokens.
    explicit Impl(ServerOptions options) : Options(std::move(options)), Tokens(Options.AccessTokenLifetime)
    {
        PageSize = std::max(1, Options.PageSize);
    }

    //! One parsed request: where it goes and the parameters of its route.
    struct Route
    {
        enum class Target
        {
            NotFound,
            Reachability,
            Login,
            Refresh,
            BlobDownload,
            BlobUpload,
            Sync,
            Snapshot,
            FetchOne,
            Create,
            Update,
            Delete,
        };
        Target Kind = Target::NotFound;
        QString Entity;
        // The full path including "sync" or "snapshot"; Page builds its links from it, while
        // Entity names the table.
        QString Endpoint;
        QString Id;
        std::optional<qint64> Version;
        // Resolve only notes the problem, so that Handle can check the token first: an
        // unauthenticated request gets 401 even when its version is bad too.
        bool BadVersion = false;
        // Stays 0 on routes without pages; sync and snapshot routes have at least 1.
        int Page = 0;

        // Narrows the targets to the kinds a fault rule can name; login, refresh, single fetch,
        // update and delete all fall under Other.
        [[nodiscard]] RouteKind FaultRoute() const
        {
            switch (Kind) {
            case Target::Sync: return RouteKind::PagedSync;
            case Target::Snapshot: return RouteKind::PagedSnapshot;
            case Target::BlobDownload: return RouteKind::BlobDownload;
            case Target::BlobUpload: return RouteKind::BlobUpload;
            case Target::Create: return RouteKind::Create;
            default: return RouteKind::Other;
            }
        }
    };

    void Dispatch(const httplib::Request& request, httplib::Response& response);
    Route Resolve(const std::string& method, const QString& path, const httplib::Request& request) const;
    Reply Handle(const Route& route, const httplib::Request& request, const std::optional<FaultRule>& fault);
    Reply Page(const Route& route, const std::optional<FaultRule>& fault);
    bool Authorised(const httplib::Request& request) const;
    void SleepUnlessStopping(std::chrono::milliseconds span) const;
    qint64 Record(const httplib::Request& request);
    void RecordStatus(qint64 number, int status);
    QString OwnOrigin() const;

    ServerOptions Options;
    std::unique_ptr<httplib::Server> Http;
    std::thread Thread;
    // Makes delayed handlers give up their wait. It is set at the start of Stop and cleared by the
    // next Start.
    std::atomic<bool> Stopping{false};
    std::atomic<bool> Running{false};
    int BoundPort = 0;

    // Guards Tables, Blobs, Tokens, Logins, Refreshes and PageSize: shared for reading, unique for
    // changing. It is not recursive, so Authorised and Resolve, which lock it themselves, must run
    // before a handler takes it.
    mutable std::shared_mutex DataMutex;
    // Keyed by normalised path. Entries are added but never removed, so a table that Resolve has
    // found is still there when Handle calls at().
    std::map<QString, EntityTable> Tables;
    std::map<QString, QByteArray> Blobs;
    TokenStore Tokens;
    int Logins = 0;
    int Refreshes = 0;
    int PageSize = 100;

    FaultPlan Faults;

    mutable std::mutex LogMutex;
    std::vector<RequestRecord> Log;
    // Counts on when the log is cleared, so a number is never given twice.
    qint64 RequestCounter = 0;
};

QString Server::Impl::OwnOrigin() const
{
    const QString scheme = Options.Tls ? QStringLiteral("https") : QStringLiteral("http");
    QHostAddress address(Options.Host);
    QString host = Options.Host == u"localhost" ? QStringLiteral("127.0.0.1") : Options.Host;
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        host = u'[' + host + u']';
    return scheme + QStringLiteral("://") + host + u':' + QString::number(BoundPort);
}

// Logs the request before it is handled, with Status still 0, and returns the number under which
// RecordStatus finds it again.
qint64 Server::Impl::Record(const httplib::Request& request)
{
    RequestRecord record;
    record.Method = FromStd(request.method);
    const auto query = request.target.find('?');
    // Taken from the raw target, so percent escapes stay as the client sent them, unlike
    // request.path, which the library has decoded. Without a "?" find gives npos and substr takes
    // the whole target.
    record.Path = FromStd(request.target.substr(0, query));
    if (query != std::string::npos)
        record.Query = FromStd(request.target.substr(query + 1));
    for (const auto& [name, value] : request.headers) {
        // The HTTP library adds these four entries itself; they were not sent by the client.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
            continue;
        record.Headers.append({FromStd(name), FromStd(value)});
    }
    record.BodySize = qint64(request.body.size());
    std::lock_guard lock(LogMutex);
    // Numbering and appending share one lock, so the log is in order of Number even when requests
    // arrive at once.
    record.Number = ++RequestCounter;
    Log.push_back(record);
    return record.Number;
}

// Completes the log entry and then reports it. If ClearRequestLog removed the entry in the
// meantime, nothing is stored and OnRequest is not called for that request.
void Server::Impl::RecordStatus(qint64 number, int status)
{
    std::optional<RequestRecord> record;
    {
        std::lock_guard lock(LogMutex);
        // Searched from the back, since a request that is just finishing is usually among the
        // newest.
        for (auto it = Log.rbegin(); it != Log.rend(); ++it) {
            if (it->Number == number) {
                it->Status = status;
                record = *it;
                break;
            }
        }
    }
    // Called with a copy after LogMutex is released, so the callback may read the request log
    // without a deadlock.
    if (record && Options.OnRequest)
        Options.OnRequest(*record);
}

// Waits in steps of 5 ms, so Stop is not held up by the whole of a long injected delay.
void Server::Impl::SleepUnlessStopping(std::chrono::milliseconds span) const
{
    const auto end = std::chrono::steady_clock::now() + span;
    while (!Stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool Server::Impl::Authorised(const httplib::Request& request) const
{
    const std::string header = request.get_header_value("Authorization");
    static constexpr std::string_view prefix = "Bearer ";
    // Requires at least one character after "Bearer "; the prefix is compared with regard to case.
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::shared_lock lock(DataMutex);
    return Tokens.Holder(FromStd(header.substr(prefix.size()))).has_value();
}

// Maps method and normalised path to a target without answering anything. Whatever fits no rule,
// such as a known path with the wrong method, keeps NotFound and ends as 404.
Server::Impl::Route Server::Impl::Resolve(const std::string& method, const QString& path,
    const httplib::Request& request) const
{
    using Target = Route::Target;
    Route route;
    const auto tableExists = [this](const QString& entity) {
        std::shared_lock lock(DataMutex);
        return Tables.contains(entity);
    };
    if (path.isEmpty()) {
        if (method == "GET")
            route.Kind = Target::Reachability;
        return route;
    }
    if (path == LoginPath || path == RefreshPath) {
        if (method == "POST")
            route.Kind = path == LoginPath ? Target::Login : Target::Refresh;
        return route;
    }
    if (path.startsWith(BlobRawPrefix)) {
        route.Id = path.mid(BlobRawPrefix.size());
        // A slash in the id would mean a deeper path, so "api/blobs/raw/a/b" is not a blob route.
        if (!route.Id.isEmpty() && !route.Id.contains(u'/')) {
            if (method == "GET")
                route.Kind = Target::BlobDownload;
            else if (method == "POST")
                route.Kind = Target::BlobUpload;
        }
        return route;
    }
    // Rows are created on the table's own path, so here the whole path must be a table.
    if (method == "POST") {
        if (tableExists(path)) {
            route.Kind = Target::Create;
            route.Entity = path;
        }
        return route;
    }
    // Splits at the last slash: "api/products/42" gives the table "api/products" and the id "42".
    // A table path itself may therefore hold slashes.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return route;
    route.Entity = path.left(slash);
    const QString last = path.mid(slash + 1);
    if (last.isEmpty() || !tableExists(route.Entity))
        return route;
    // With GET these two words are endpoints, so a row whose id is "sync" or "snapshot" cannot be
    // fetched singly.
    if (method == "GET" && (last == u"sync" || last == u"snapshot")) {
        route.Kind = last == u"sync" ? Target::Sync : Target::Snapshot;
        route.Endpoint = path;
        if (request.has_param("version")) {
            bool ok = false;
            route.Version = FromStd(request.get_param_value("version")).toLongLong(&ok);
            // "abc" and "-1" are both marked bad; "0" is valid. The optional holds a value even
            // when the conversion fails, so reading it is allowed.
            route.BadVersion = !ok || *route.Version < 0;
        }
        // Like common paginators: a missing or unusable page number means page 1.
        bool ok = false;
        const int page = request.has_param("page") ? FromStd(request.get_param_value("page")).toInt(&ok) : 1;
        // "2" gives 2, while "abc", "0" and "-3" all give 1, so Page never computes a negative
        // offset.
        route.Page = ok || !request.has_param("page") ? std::max(1, page) : 1;
        return route;
    }
    route.Id = last;
    if (method == "GET")
        route.Kind = Target::FetchOne;
    else if (method == "PUT")
        route.Kind = Target::Update;
    else if (method == "DELETE")
        route.Kind = Target::Delete;
    return route;
}

// Takes one request from log entry to finished response. No lock is held across the steps, so a
// delayed or held request does not block the others from the data.
void Server::Impl::Dispatch(const httplib::Request& request, httplib::Response& response)
{
    const qint64 number = Record(request);
    const QString path = NormalisePath(FromStd(request.path));
    const Route route = Resolve(request.method, path, request);
    // Matched after routing, because a rule can depend on the kind of route and the page as well
    // as on method, path and number.
    std::optional<FaultRule> fault = Faults.Take(FromStd(request.method), path, number, route.FaultRoute(), route.Page);

    Reply reply;
    // This fault skips Handle, so the data stays unchanged. Other faults let the handler do its
    // work first: a client may see a spoiled reply although its row or blob was stored.
    if (fault && fault->Kind == FaultKind::Status) {
        reply = Message(fault->Status, "Injected failure");
        if (fault->Status == 429)
            response.set_header("Retry-After", "1");
    } else {
        if (fault && fault->Kind == FaultKind::Delay)
            SleepUnlessStopping(fault->Delay);
        // Held before Handle runs, so the reply shows the data as it is after the release, not as
        // it was when the request came in.
        if (fault && fault->Kind == FaultKind::HoldUntilReleased)
            Faults.HoldUntilReleased(Stopping);
        reply = Handle(route, request, fault);
    }

    // Bends the finished reply before compression, so a truncated body is broken JSON inside an
    // intact gzip stream and the client fails in its JSON parser, not while unpacking.
    if (fault) {
        switch (fault->Kind) {
        case FaultKind::TruncatedJson:
            // Forced to 200 even if the handler failed, so the client cannot tell from the status
            // that the body is unusable.
            reply.Status = 200;
            reply.Body.resize(reply.Body.size() / 2);
            break;
        case FaultKind::MalformedJson:
            reply.Status = 200;
            reply.ContentType = "application/json";
            reply.Body = "{\"data\": [<html>Bad Gateway</html>";
            break;
        case FaultKind::WrongBlobBytes:
            if (reply.Status == 200) {
                if (reply.Body.empty())
                    reply.Body.push_back('\0');
                else
                    reply.Body.back() = char(~static_cast<unsigned char>(reply.Body.back()));
            }
            break;
        case FaultKind::UploadAnswered200:
            // Only a successful 201 is changed; an upload that was refused keeps its error status.
            if (reply.Status == 201)
                reply.Status = 200;
            break;
        case FaultKind::EmptyReply:
            // A rule without a 2xx status leaves the handler's own status in place, so just the
            // body disappears.
            if (fault->Status >= 200 && fault->Status < 300)
                reply.Status = fault->Status;
            reply.Body.clear();
            break;
        default:
            break;
        }
    }

    response.status = reply.Status;
    if (reply.ContentType == "application/json") {
        // Compressed here rather than by the HTTP library, at the fastest level; the library
        // leaves a type with a charset alone.
        reply.ContentType = "application/json; charset=utf-8";
        // Set even when the body goes out uncompressed, because the choice depends on the request
        // header either way.
        response.set_header("Vary", "Accept-Encoding");
        // Bodies below 1024 bytes are sent as they are.
        if (reply.Body.size() >= 1024 && Compression::AcceptsGzip(request.get_header_value("Accept-Encoding"))) {
            reply.Body = Compression::Gzip(reply.Body);
            response.set_header("Content-Encoding", "gzip");
        }
    }
    if (fault && fault->Kind == FaultKind::DropConnection) {
        // The headers promise the whole body; half of it is sent, then the connection is closed.
        auto body = std::make_shared<std::string>(std::move(reply.Body));
        response.set_content_provider(body->size(), reply.ContentType,
            [body](size_t offset, size_t, httplib::DataSink& sink) {
                // With a body of 1000 bytes the first call sends 500; the next one comes with
                // offset 500 and returns false, which ends the connection short. A body under 2
                // bytes has no half to send and fails at once.
                if (offset > 0 || body->size() < 2)
                    return false;
                sink.write(body->data(), body->size() / 2);
                return true;
            });
    } else {
        response.set_content(std::move(reply.Body), reply.ContentType.c_str());
    }
    // Comes last, so the log shows the status after all faults, not the one Handle chose.
    RecordStatus(number, reply.Status);
}

// Produces the reply in two stages: the first switch covers routes that need no token, the second
// runs only after Authorised. Each case takes DataMutex itself and copies what it needs into the
// reply before the lock ends.
Reply Server::Impl::Handle(const Route& route, const httplib::Request& request, const std::optional<FaultRule>& fault)
{
    using Target = Route::Target;
    switch (route.Kind) {
    case Target::NotFound:
        return Message(404, "Not found");
    case Target::Reachability:
        return JsonReply(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}});
    case Target::Login: {
        const auto body = ParseObject(request.body);
        if (!body || !body->value(QStringLiteral("email")).isString() || !body->value(QStringLiteral("password")).isString())
            return Message(422, "The request needs \"email\" and \"password\"");
        std::unique_lock lock(DataMutex);
        // Counts every well-formed attempt, including one with a wrong password; a request refused
        // with 422 is not counted.
        ++Logins;
        const QString email = body->value(QStringLiteral("email")).toString();
        const auto user = Tokens.CheckPassword(email, body->value(QStringLiteral("password")).toString());
        if (!user)
            return Message(401, "Invalid credentials");
        // Dereferenced without a check, because CheckPassword has just found this user and the
        // lock is still held.
        const TokenPair tokens = *Tokens.Issue(email);
        return JsonReply(200, QJsonObject{
            {QStringLiteral("access_token"), tokens.AccessToken},
            {QStringLiteral("refresh_token"), tokens.RefreshToken},
            {QStringLiteral("token_type"), QStringLiteral("bearer")},
            {QStringLiteral("expires_in"), tokens.ExpiresIn},
            {QStringLiteral("user"), *user},
        });
    }
    case Target::Refresh: {
        const auto body = ParseObject(request.body);
        if (!body || !body->value(QStringLiteral("refresh_token")).isString())
            return Message(422, "The request needs \"refresh_token\"");
        std::unique_lock lock(DataMutex);
        // As with logins, a refresh that ends in 401 counts too.
        ++Refreshes;
        const auto tokens = Tokens.Refresh(body->value(QStringLiteral("refresh_token")).toString());
        if (!tokens)
            return Message(401, "Invalid refresh token");
        return JsonReply(200, QJsonObject{
            {QStringLiteral("access_token"), tokens->AccessToken},
            {QStringLiteral("refresh_token"), tokens->RefreshToken},
            {QStringLiteral("token_type"), QStringLiteral("bearer")},
            {QStringLiteral("expires_in"), tokens->ExpiresIn},
        });
    }
    default:
        break;
    }

    // Unknown paths were answered with 404 above, so a missing token shows only on paths that
    // exist.
    if (!Authorised(request))
        return Message(401, "Unauthenticated.");

    switch (route.Kind) {
    case Target::BlobDownload: {
        std::shared_lock lock(DataMutex);
        // Blob ids are stored and looked up in lower case, so "AB12" and "ab12" are the same blob.
        const auto it = Blobs.find(route.Id.toLower());
        if (it == Blobs.end())
            return Message(404, "Not found");
        return Reply{200, it->second.toStdString(), "application/octet-stream"};
    }
    case Target::BlobUpload: {
        if (!request.is_multipart_form_data())
            return Message(400, "The upload must be multipart/form-data");
        if (!request.has_file("content"))
            return Message(422, "The upload needs the part \"content\"");
        const std::string& content = request.get_file_value("content").content;
        std::unique_lock lock(DataMutex);
        // A second upload under the same id replaces the bytes and is answered with 201 again.
        Blobs.insert_or_assign(route.Id.toLower(), QByteArray(content.data(), qsizetype(content.size())));
        // Answers the id in the spelling of the request path, not in the lower-case form used as
        // the key.
        return JsonReply(201, QJsonObject{{QStringLiteral("Id"), route.Id}, {QStringLiteral("size"), qint64(content.size())}});
    }
    case Target::Sync:
    case Target::Snapshot:
        if (route.BadVersion)
            return Message(400, "\"version\" must be a whole number of at least 0");
        return Page(route, fault);
    case Target::FetchOne: {
        std::shared_lock lock(DataMutex);
        const EntityTable::Row* row = Tables.at(route.Entity).Find(route.Id);
        if (!row)
            return Message(404, "Not found");
        // The row pointer is valid only under the lock; its text is copied into the reply before
        // the lock is released.
        return Reply{200, row->Text};
    }
    case Target::Create: {
        auto body = ParseObject(request.body);
        if (!body)
            return Message(400, "The body must be a JSON object");
        // An "Id" that is not a string, such as the number 7, reads as empty and is refused as
        // well.
        if (body->value(QStringLiteral("Id")).toString().isEmpty())
            return Message(422, "The row needs an \"Id\"");
        // Lookup and insert share one unique lock, so of two simultaneous creates with the same id
        // one stores the row and the other finds it.
        std::unique_lock lock(DataMutex);
        EntityTable& table = Tables.at(route.Entity);
        // A repeated create (a retry after a lost reply) answers the row as stored.
        if (const EntityTable::Row* existing = table.Find(body->value(QStringLiteral("Id")).toString())) {
            if (fault && fault->Kind == FaultKind::RefuseExistingId)
                return Message(fault->Status, "A row with this \"Id\" exists already");
            return Reply{200, existing->Text};
        }
        if (fault && fault->Kind == FaultKind::FillOnCreate) {
            // Fields of the rule replace fields of the same name that the client sent, as if the
            // server had filled them in itself.
            for (auto field = fault->Fields.constBegin(); field != fault->Fields.constEnd(); ++field)
                body->insert(field.key(), field.value());
        }
        return Reply{201, table.Put(std::move(*body), Now()).Text};
    }
    case Target::Update: {
        auto body = ParseObject(request.body);
        if (!body)
            return Message(400, "The body must be a JSON object");
        const QString bodyId = body->value(QStringLiteral("Id")).toString();
        // The ids are compared by their table keys, not by their text. A body without an "Id" is
        // accepted and takes the id from the path.
        if (!bodyId.isEmpty() && EntityTable::KeyOf(bodyId) != EntityTable::KeyOf(route.Id))
            return Message(422, "The \"Id\" of the row differs from the id in the path");
        std::unique_lock lock(DataMutex);
        EntityTable& table = Tables.at(route.Entity);
        const EntityTable::Row* existing = table.Find(route.Id);
        if (!existing)
            return Message(404, "Not found");
        // Keeps the spelling of the id as first stored. The rest of the body is handed to Put as
        // it came; fields it leaves out are not merged in here.
        body->insert(QStringLiteral("Id"), existing->Json.value(QStringLiteral("Id")));
        return Reply{200, table.Put(std::move(*body), Now()).Text};
    }
    case Target::Delete: {
        std::unique_lock lock(DataMutex);
        // The result is ignored on purpose of the reply: 204 is answered whether or not a row was
        // there, so a repeated delete gets the same answer.
        Tables.at(route.Entity).SoftDelete(route.Id, Now());
        return Reply{204, {}};
    }
    default:
        return Message(404, "Not found");
    }
}

// Writes one page of a sync (full rows changed after a version) or a snapshot (id and version of
// each live row), with links to its neighbours. Faults that concern the page's content or links
// act here, the rest in Dispatch.
Reply Server::Impl::Page(const Route& route, const std::optional<FaultRule>& fault)
{
    // The fallback only gives kind a value when there is no fault; the checks below test fault as
    // well.
    const FaultKind kind = fault ? fault->Kind : FaultKind::Status;
    const bool snapshot = route.Kind == Route::Target::Snapshot;
    QString origin = OwnOrigin();
    if (fault && kind == FaultKind::ForeignNextLink)
        origin = fault->ForeignOrigin;
    else if (fault && kind == FaultKind::PlainHttpNextLink && origin.startsWith(u"https"))
        origin.remove(4, 1);
    const std::string base = (origin + u'/' + route.Endpoint).toStdString();
    // The links repeat the version filter, so a client that follows them stays within the same
    // query.
    const std::string filter = route.Version ? "?version=" + std::to_string(*route.Version) + "&page=" : "?page=";
    const auto link = [&](qsizetype page) { return base + filter + std::to_string(page); };

    Reply reply;
    QString changedId;
    {
        std::shared_lock lock(DataMutex);
        const EntityTable& table = Tables.at(route.Entity);
        const qsizetype perPage = PageSize;
        // With 100 rows per page, page 3 starts at offset 200.
        const qsizetype offset = qsizetype(route.Page - 1) * perPage;
        qsizetype total = 0;
        std::vector<const EntityTable::Row*> rows;
        if (snapshot) {
            total = table.LiveCount();
            rows = table.Live(offset, perPage);
        } else {
            rows = table.ChangedAfter(route.Version.value_or(0), offset, perPage, total);
        }
        // Rounds up: 250 rows at 100 per page give (250 + 99) / 100 = 3. An empty result still has
        // one page, so the links always have a target.
        const qsizetype lastPage = std::max<qsizetype>(1, (total + perPage - 1) / perPage);
        // The highest version among the rows of this page, not of the whole table; a page without
        // rows reports null.
        qint64 maxVersion = 0;
        for (const EntityTable::Row* row : rows)
            maxVersion = std::max(maxVersion, row->Version);
        if (!rows.empty() && kind == FaultKind::ChangeRowBetweenPages && fault)
            changedId = rows.front()->Json.value(QStringLiteral("Id")).toString();

        // An estimate from the size of the first row, to spare repeated growth of the string; rows
        // that are longer still fit, as the string grows.
        reply.Body.reserve(rows.empty() ? 512 : rows.size() * (rows.front()->Text.size() + 8) + 512);
        JsonWriter writer(reply.Body);
        writer.BeginObject();
        writer.Key("current_page");
        writer.Integer(route.Page);
        writer.Key("data");
        if (fault && kind == FaultKind::NullData) {
            writer.Null();
        } else {
            writer.BeginArray();
            for (const EntityTable::Row* row : rows) {
                // A snapshot lists just enough to compare with a local copy; a sync inserts the
                // stored JSON text of each row unparsed.
                if (snapshot) {
                    writer.BeginObject();
                    writer.Key("Id");
                    writer.Value(row->Json.value(QStringLiteral("Id")));
                    writer.Key("Version");
                    writer.Integer(row->Version);
                    writer.EndObject();
                } else {
                    writer.Raw(row->Text);
                }
            }
            writer.EndArray();
        }
        writer.Key("first_page_url");
        writer.String(link(1));
        writer.Key("from");
        // "from" and "to" count from 1: the last of 3 pages with 250 rows reports 201 and 250.
        // Both are null on a page without rows.
        rows.empty() ? writer.Null() : writer.Integer(offset + 1);
        writer.Key("last_page");
        writer.Integer(lastPage);
        writer.Key("last_page_url");
        writer.String(link(lastPage));
        writer.Key("next_page_url");
        route.Page < lastPage ? writer.String(link(route.Page + 1)) : writer.Null();
        writer.Key("path");
        writer.String(base);
        writer.Key("per_page");
        writer.Integer(perPage);
        writer.Key("prev_page_url");
        // Past the end the link leads back to the last real page: page 9 of 3 points to page 3,
        // not to page 8.
        route.Page > 1 ? writer.String(link(std::min<qsizetype>(route.Page - 1, lastPage))) : writer.Null();
        writer.Key("to");
        rows.empty() ? writer.Null() : writer.Integer(offset + qsizetype(rows.size()));
        writer.Key("total");
        writer.Integer(total);
        if (!(fault && kind == FaultKind::MissingMaxVersion)) {
            writer.Key("max_version");
            rows.empty() ? writer.Null() : writer.Integer(maxVersion);
        }
        writer.EndObject();
    }
    // Needs a lock of its own, taken after the shared one has ended: asking for the unique lock
    // while still holding the shared one would deadlock.
    if (!changedId.isEmpty()) {
        // The change happens after this page was read, before the client asks for the next one.
        std::unique_lock lock(DataMutex);
        EntityTable& table = Tables.at(route.Entity);
        // Looked up anew, since another request may have changed the table between the two locks.
        // The row is stored again with the same content.
        if (const EntityTable::Row* row = table.Find(changedId))
            table.Put(row->Json, Now());
    }
    return reply;
}

Server::Server(ServerOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

// Needed for a server that is still running: destroying a joinable std::thread would end the
// program.
Server::~Server()
{
    Stop();
}

// Returns once the server accepts connections, or throws with no thread started. Data loaded
// earlier stays, so a stopped server can be started again with its tables and tokens.
void Server::Start()
{
    Impl& impl = *_impl;
    if (impl.Running)
        throw std::logic_error("The server is already running");
    const QString host = impl.Options.Host == u"localhost" ? QStringLiteral("127.0.0.1") : impl.Options.Host;
    const QHostAddress address(host);
    if (address.isNull() || !address.isLoopback())
        throw std::invalid_argument("The reference server binds to loopback addresses only");

    impl.Http = impl.Options.Tls ? CreateTlsServer(*impl.Options.Tls) : std::make_unique<httplib::Server>();
    httplib::Server& http = *impl.Http;
    // A held or delayed request occupies its worker, so at least two are kept to let another
    // request through.
    const int threads = std::max(2, impl.Options.ThreadCount);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    // Short idle keep-alive: Stop waits for idle connections to time out.
    http.set_keep_alive_timeout(1);
    http.set_keep_alive_max_count(1000);
    // The library writes a reply's header and body separately. With Nagle's algorithm on, the
    // body waits for the acknowledgement of the header, which the client delays (about 40 ms on
    // Linux) on every request of a kept-open connection but the first. Accepted connections take
    // the option over from the listening socket.
    http.set_tcp_nodelay(true);
    const auto dispatch = [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.Dispatch(request, response);
    };
    http.Get(".*", dispatch);
    http.Post(".*", dispatch);
    http.Put(".*", dispatch);
    http.Delete(".*", dispatch);
    // No route accepts PATCH; it is registered so that such a request also passes through Dispatch
    // and appears in the log before its 404.
    http.Patch(".*", dispatch);

    const std::string bindHost = host.toStdString();
    if (impl.Options.Port == 0) {
        // Binding happens on the calling thread, so a port in use is reported to the caller as an
        // exception.
        impl.BoundPort = http.bind_to_any_port(bindHost);
    } else {
        impl.BoundPort = http.bind_to_port(bindHost, impl.Options.Port) ? impl.Options.Port : -1;
    }
    if (impl.BoundPort <= 0) {
        // Without an HTTP object Stop has nothing to do, and Start can be tried again.
        impl.Http.reset();
        throw std::runtime_error("The reference server could not bind to " + bindHost + ":" + std::to_string(impl.Options.Port));
    }
    // Cleared before the thread starts; left over from an earlier Stop, it would cut every
    // injected delay short.
    impl.Stopping = false;
    impl.Thread = std::thread([&http] { http.listen_after_bind(); });
    // Without this wait, a Stop right after Start could come before the listening loop has begun.
    while (!http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl.Running = true;
}

// Does nothing on a server that was never started or is already stopped. It must not be called
// from OnRequest, which runs on a worker that the join below waits for.
void Server::Stop()
{
    Impl& impl = *_impl;
    if (!impl.Http)
        return;
    // Set before the join, so handlers in an injected delay finish early and the join does not
    // wait for the full span.
    impl.Stopping = true;
    impl.Http->stop();
    if (impl.Thread.joinable())
        impl.Thread.join();
    // Released only after the join, because the listening thread uses this object until it ends.
    impl.Http.reset();
    impl.Running = false;
}

bool Server::IsRunning() const
{
    return _impl->Running;
}

int Server::Port() const
{
    return _impl->BoundPort;
}

QString Server::BaseUrl() const
{
    return _impl->OwnOrigin() + u'/';
}

// Accepts the path with or without leading slashes, as BaseUrl already ends in one.
QString Server::Url(const QString& path) const
{
    qsizetype start = 0;
    while (start < path.size() && path.at(start) == u'/')
        ++start;
    return BaseUrl() + path.mid(start);
}

void Server::LoadSeedFile(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("The seed file " + filePath.toStdString() + " could not be opened");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw std::runtime_error("The seed file " + filePath.toStdString() + " is not a JSON object: "
            + error.errorString().toStdString());
    LoadSeed(document.object());
}

// Loads users, then tables, then blobs, each through the public methods and their own locks. If a
// blob is invalid, everything loaded before it stays.
void Server::LoadSeed(const QJsonObject& seed)
{
    for (const QJsonValue& entry : seed.value(QStringLiteral("users")).toArray()) {
        const QJsonObject user = entry.toObject();
        AddUser(UserAccount{user.value(QStringLiteral("email")).toString(), user.value(QStringLiteral("password")).toString(),
            user.value(QStringLiteral("user")).toObject()});
    }
    const QJsonObject paths = seed.value(QStringLiteral("paths")).toObject();
    // QJsonObject keeps its keys sorted, so tables are filled in key order rather than file order;
    // the rows within a table keep the order of the file.
    for (auto it = paths.constBegin(); it != paths.constEnd(); ++it) {
        QList<QJsonObject> rows;
        for (const QJsonValue& row : it.value().toArray())
            rows.append(row.toObject());
        AddPath(it.key());
        PutRows(it.key(), rows);
    }
    for (const QJsonValue& entry : seed.value(QStringLiteral("blobs")).toArray()) {
        const QJsonObject blob = entry.toObject();
        // Aborts on an invalid character instead of skipping it, so a damaged seed is reported
        // rather than loaded as different bytes.
        const auto bytes = QByteArray::fromBase64Encoding(blob.value(QStringLiteral("base64")).toString().toLatin1(),
            QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            throw std::runtime_error("The seed blob " + blob.value(QStringLiteral("id")).toString().toStdString() + " is not valid base64");
        PutBlob(blob.value(QStringLiteral("id")).toString(), *bytes);
    }
}

QJsonObject Server::AddUser(const UserAccount& user)
{
    std::unique_lock lock(_impl->DataMutex);
    return _impl->Tokens.AddUser(user, Now());
}

// Gives tokens without a password and without raising LoginCount, which counts only requests to
// the login route.
TokenPair Server::IssueTokens(const QString& email)
{
    std::unique_lock lock(_impl->DataMutex);
    auto tokens = _impl->Tokens.Issue(email);
    if (!tokens)
        throw std::invalid_argument("No user has the e-mail address " + email.toStdString());
    return *tokens;
}

void Server::ExpireAccessTokens()
{
    std::unique_lock lock(_impl->DataMutex);
    _impl->Tokens.ExpireAccessTokens();
}

void Server::SetAccessTokenLifetime(std::chrono::seconds lifetime)
{
    std::unique_lock lock(_impl->DataMutex);
    _impl->Tokens.SetLifetime(lifetime);
}

int Server::LoginCount() const
{
    std::shared_lock lock(_impl->DataMutex);
    return _impl->Logins;
}

int Server::RefreshCount() const
{
    std::shared_lock lock(_impl->DataMutex);
    return _impl->Refreshes;
}

// Makes an empty table, so its routes answer instead of giving 404; a table that exists already
// keeps its rows.
void Server::AddPath(const QString& path)
{
    std::unique_lock lock(_impl->DataMutex);
    _impl->Tables.try_emplace(NormalisePath(path));
}

// Creates the table when the path is new. The whole batch is stored under one lock and with one
// time, so a request sees either none or all of it. Returns the rows as stored, in the order
// given.
QList<QJsonObject> Server::PutRows(const QString& path, const QList<QJsonObject>& rows)
{
    std::unique_lock lock(_impl->DataMutex);
    EntityTable& table = _impl->Tables[NormalisePath(path)];
    const QString now = Now();
    QList<QJsonObject> stored;
    stored.reserve(rows.size());
    for (const QJsonObject& row : rows)
        stored.append(table.Put(row, now).Json);
    return stored;
}

QJsonObject Server::PutRow(const QString& path, const QJsonObject& row)
{
    // PutRows returns one entry for each row given, so front() has an element.
    return PutRows(path, {row}).front();
}

bool Server::DeleteRow(const QString& path, const QString& id)
{
    std::unique_lock lock(_impl->DataMutex);
    const auto it = _impl->Tables.find(NormalisePath(path));
    // An unknown path gives false without creating a table, which operator[] would do.
    return it != _impl->Tables.end() && it->second.SoftDelete(id, Now());
}

bool Server::PurgeRow(const QString& path, const QString& id)
{
    std::unique_lock lock(_impl->DataMutex);
    const auto it = _impl->Tables.find(NormalisePath(path));
    return it != _impl->Tables.end() && it->second.Purge(id);
}

std::optional<QJsonObject> Server::Row(const QString& path, const QString& id) const
{
    std::shared_lock lock(_impl->DataMutex);
    const auto it = _impl->Tables.find(NormalisePath(path));
    if (it == _impl->Tables.end())
        return std::nullopt;
    const EntityTable::Row* row = it->second.Find(id);
    // Returns a copy, since the pointer is valid only while the lock is held.
    return row ? std::optional(row->Json) : std::nullopt;
}

QList<QJsonObject> Server::Rows(const QString& path) const
{
    std::shared_lock lock(_impl->DataMutex);
    const auto it = _impl->Tables.find(NormalisePath(path));
    return it == _impl->Tables.end() ? QList<QJsonObject>() : it->second.Rows();
}

qint64 Server::MaxVersion(const QString& path) const
{
    std::shared_lock lock(_impl->DataMutex);
    const auto it = _impl->Tables.find(NormalisePath(path));
    return it == _impl->Tables.end() ? 0 : it->second.MaxVersion();
}

void Server::SetPageSize(int pageSize)
{
    std::unique_lock lock(_impl->DataMutex);
    // Page divides by this value, hence at least 1. A change between two requests of one client
    // also shifts the offsets of its later pages.
    _impl->PageSize = std::max(1, pageSize);
}

void Server::PutBlob(const QString& id, const QByteArray& bytes)
{
    std::unique_lock lock(_impl->DataMutex);
    _impl->Blobs.insert_or_assign(id.toLower(), bytes);
}

std::optional<QByteArray> Server::Blob(const QString& id) const
{
    std::shared_lock lock(_impl->DataMutex);
    const auto it = _impl->Blobs.find(id.toLower());
    return it == _impl->Blobs.end() ? std::nullopt : std::optional(it->second);
}

// Hands out the plan itself, without DataMutex; the reference is valid only as long as the server
// object lives.
FaultPlan& Server::Faults()
{
    return _impl->Faults;
}

std::vector<RequestRecord> Server::RequestLog() const
{
    std::lock_guard lock(_impl->LogMutex);
    return _impl->Log;
}

std::vector<RequestRecord> Server::RequestLog(const QString& path) const
{
    // Both sides are normalised, so extra slashes do not matter. Recorded paths keep their percent
    // escapes, so the path given here must be written in the same escaped form.
    const QString wanted = NormalisePath(path);
    std::vector<RequestRecord> matching;
    std::lock_guard lock(_impl->LogMutex);
    for (const RequestRecord& record : _impl->Log) {
        if (NormalisePath(record.Path) == wanted)
            matching.push_back(record);
    }
    return matching;
}

void Server::ClearRequestLog()
{
    std::lock_guard lock(_impl->LogMutex);
    _impl->Log.clear();
}

// The number of requests ever received, including those cleared from the log and those still being
// answered.
qint64 Server::RequestCount() const
{
    std::lock_guard lock(_impl->LogMutex);
    return _impl->RequestCounter;
}

} // namespace ReferenceServer
