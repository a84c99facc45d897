/*
 * Moves blob files between the local blob folder and the server and keeps their rows and upload
 * records in the user's database. Sync runs Download and then Upload; each chooses its blobs from
 * the database, builds a source, a sink and a transferer, and hands them to a synchronizer. Save
 * feeds this path by inserting a row together with its upload record, which a later Upload picks
 * up. Files are named by blob id in the folder and on the server alike.
 */
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobService.h"

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/Crc32BlobHashFunction.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/FileSystemSynchronizer.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/detail/UserDatabase.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserServiceExtension.h"

#include "Lumivast.BlobStorage/Remote/HttpRemoteLocation.h"
#include "Lumivast.BlobStorage/Sinks/FileSystemBlobSink.h"
#include "Lumivast.BlobStorage/Sinks/RemoteBlobSink.h"
#include "Lumivast.BlobStorage/Sources/FileSystemBlobSource.h"
#include "Lumivast.BlobStorage/Sources/RemoteBlobSource.h"
#include "Lumivast.BlobStorage/Synchronization/BlobSynchronizationSteps.h"
#include "Lumivast.BlobStorage/Synchronization/RemoteBlobSynchronizer.h"

#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Util/UrlPath.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <set>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

using BlobStorage::Synchronization::BlobSynchronizationSteps;
using Common::Debugging::Logger;
using Common::Linq::Expressions::Col;
// The record; the loader contract names its blob pointer "Blob" inside the class.
using BlobRecord = Models::Database::Blob::Blob;

namespace {

// Passes a dependency through, or throws with the parameter's name. It works inside the
// constructor's initialiser list, so a null is caught before the member is set.
template <typename T>
T Required(T value, const char* name)
{
    if (!value)
        throw Common::System::ArgumentNullException(QString::fromLatin1(name));
    return value;
}

// Converts each pointer to the interface type the synchronizers expect; the rows themselves are
// not copied.
std::vector<IBlobService::IBlobPtr> AsBlobs(const std::vector<IBlobService::BlobPtr>& rows)
{
    return {rows.begin(), rows.end()};
}

// A GUID in one of its standard text forms: 32 digits, with hyphens, in braces or in parentheses.
std::optional<QUuid> ParseGuid(const QString& text)
{
    // Static, so the expression is built once. The alternatives are written out in full so that
    // mixed forms, such as an opening brace with a closing parenthesis, do not match.
    static const QRegularExpression form(QStringLiteral(
        "^(?:[0-9a-fA-F]{32}|[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"
        "|\\{[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}"
        "|\\([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\))$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // The pattern guarantees 32 hex digits once the punctuation is gone, so every form can be
    // rebuilt as one. For example, 0123456789abcdef0123456789abcdef becomes
    // 01234567-89ab-cdef-0123-456789abcdef.
    QString digits = text;
    digits.remove(u'{').remove(u'}').remove(u'(').remove(u')').remove(u'-');
    return QUuid::fromString(QStringLiteral("%1-%2-%3-%4-%5")
                                 .arg(digits.mid(0, 8), digits.mid(8, 4), digits.mid(12, 4), digits.mid(16, 4),
                                      digits.mid(20, 12)));
}

// An exception_ptr can be inspected only by rethrowing it. The pointer must not be null, so
// callers test it first.
bool IsCancellation(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Common::System::OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

// Each dependency is required; the first null one in member order raises ArgumentNullException
// with its name.
BlobService::BlobService(ClientProvider::IHttpClientProviderPtr httpProvider, User::IUserServicePtr userService,
                         Configuration::IAppConfigurationPtr appConfig, IBlobPathServicePtr pathService,
                         IBlobUploadIdentityManagerPtr blobUploadIdentityManager)
    : _httpProvider(Required(std::move(httpProvider), "httpProvider"))
    , _userService(Required(std::move(userService), "userService"))
    , _appConfig(Required(std::move(appConfig), "appConfig"))
    , _pathService(Required(std::move(pathService), "pathService"))
    , _blobUploadIdentityManager(Required(std::move(blobUploadIdentityManager), "blobUploadIdentityManager"))
{
}

std::shared_ptr<std::vector<QUuid>> BlobService::SuccessfullyUploadedBlobIds() const
{
    // Hands out the list itself, not a copy. Upload starts a new list on each run, so a pointer
    // taken earlier keeps showing the earlier run's ids.
    return _successfullyUploadedBlobIds;
}

// Runs both directions even if the download fails, and reports failures at the end. Cancellation
// is the exception: it ends the method at once.
QCoro::Task<> BlobService::Sync(int concurrency, ContentModel::Threading::ProgressSink progress, std::stop_token ct)
{
    // The failure is stored because co_await is not allowed inside a catch block, so the upload
    // has to start outside it.
    std::exception_ptr downloadFailure;
    try {
        co_await Download(concurrency, progress, ct);
    } catch (...) {
        downloadFailure = std::current_exception();
    }
    // A cancelled download is passed on here, before any upload begins.
    if (downloadFailure && IsCancellation(downloadFailure))
        std::rethrow_exception(downloadFailure);

    // A blob that keeps failing to download must not keep the device's new photos from going up.
    std::exception_ptr uploadFailure;
    try {
        co_await Upload(concurrency, progress, ct);
    } catch (...) {
        uploadFailure = std::current_exception();
    }
    // A cancelled upload takes precedence over an earlier download failure, which is then not
    // reported.
    if (uploadFailure && IsCancellation(uploadFailure))
        std::rethrow_exception(uploadFailure);
    // Two failures are joined with the download's first; a single one is rethrown below with its
    // own type.
    if (downloadFailure && uploadFailure)
        throw Common::System::AggregateException(BlobSynchronizationSteps::AggregateMessage,
                                                 {downloadFailure, uploadFailure});
    if (downloadFailure)
        std::rethrow_exception(downloadFailure);
    if (uploadFailure)
        std::rethrow_exception(uploadFailure);
}

// Fetches the blobs changed since the last successful sync plus those whose file is absent
// locally. The source is the server and the sink the blob folder.
QCoro::Task<> BlobService::Download(int concurrency, ContentModel::Threading::ProgressSink progress, std::stop_token ct)
{
    const QString blobLocation = co_await _pathService->GetPath();
    auto sink = std::make_shared<BlobStorage::Sinks::FileSystemBlobSink<QUuid>>(
        blobLocation, BlobStorage::Sinks::FileSystemBlobSink<>::DefaultBufferSize);
    auto remote = std::make_shared<BlobStorage::Remote::HttpRemoteLocation>(_httpProvider->HttpClient());
    // The lambda holds a plain this, so the service must stay alive until the run has finished.
    auto source = std::make_shared<BlobStorage::Sources::RemoteBlobSource<QUuid>>(
        remote, [this](const IBlobPtr& blob) { return LocationForBlob(blob); });
    auto transferer = std::make_shared<BlobStorage::Transfer::BlobTransferer<QUuid>>(source, sink);
    auto synchronizer = std::make_shared<FileSystemSynchronizer<QUuid>>(
        blobLocation, std::make_shared<Crc32BlobHashFunction>(), transferer, concurrency);

    const std::vector<BlobPtr> changed = co_await GetChangedBlobsSinceLastSync();
    const std::vector<BlobPtr> allBlobs = co_await GetBlobs();

    // A row's UpdatedAt is the creating device's time, which says nothing about when the row
    // reached this device; a row whose file never arrived is therefore always fetched again.
    std::vector<BlobPtr> blobs = changed;
    // Keeps a blob from being listed twice. With rows A, B and C, only A changed, and files for A
    // and B on disk, the run gets A and C.
    std::set<QUuid> chosen;
    for (const BlobPtr& blob : changed)
        chosen.insert(blob->Id);
    const QSet<QString> localFiles = BlobSynchronizationSteps::LocalFileNames(blobLocation);
    for (const BlobPtr& blob : allBlobs) {
        // Local names are compared with BlobIdText, so files must be stored under exactly that
        // text to count as present.
        if (!chosen.contains(blob->Id) && !localFiles.contains(BlobStorage::Models::BlobIdText(blob->Id))) {
            chosen.insert(blob->Id);
            blobs.push_back(blob);
        }
    }
    if (blobs.empty())
        co_return;

    using Parameter = FileSystemSynchronizer<QUuid>::Parameter;
    // Reads the rows afresh when the synchronizer calls it, instead of relying on allBlobs. Blobs
    // saved or queued while the transfer was running are therefore included.
    Parameter::ExpectedBlobsReader currentBlobs = [this]() -> QCoro::Task<std::vector<IBlobPtr>> {
        const std::vector<BlobPtr> rows = co_await GetBlobsToKeep();
        co_return AsBlobs(rows);
    };
    // Counts the blobs to fetch, not all known ones.
    const int count = int(blobs.size());
    auto run = synchronizer->Run(Parameter(AsBlobs(blobs), AsBlobs(allBlobs), count, std::move(currentBlobs)),
                                 std::move(ct), std::move(progress));
    co_await std::move(run);
}

// Sends the queued files to the server, with the roles of Download reversed: the folder is the
// source and the server the sink.
QCoro::Task<> BlobService::Upload(int concurrency, ContentModel::Threading::ProgressSink progress, std::stop_token ct)
{
    const QString blobLocation = co_await _pathService->GetPath();
    auto source = std::make_shared<BlobStorage::Sources::FileSystemBlobSource<QUuid>>(blobLocation);
    auto remote = std::make_shared<BlobStorage::Remote::HttpRemoteLocation>(_httpProvider->HttpClient());
    auto sink = std::make_shared<BlobStorage::Sinks::RemoteBlobSink<QUuid>>(
        remote, [this](const IBlobPtr& blob) { return LocationForBlob(blob); });
    auto transferer = std::make_shared<BlobStorage::Transfer::BlobTransferer<QUuid>>(source, sink);
    auto synchronizer = std::make_shared<BlobStorage::Synchronization::RemoteBlobSynchronizer<QUuid>>(
        blobLocation, std::make_shared<Crc32BlobHashFunction>(), transferer, concurrency);

    // Replaced before the early return below, so a run with nothing queued leaves an empty list
    // and not the ids of the run before.
    _successfullyUploadedBlobIds = std::make_shared<std::vector<QUuid>>();
    const std::vector<BlobPtr> blobs = co_await GetBlobUploadEntityBlobs();
    if (blobs.empty())
        co_return;

    using Parameter = BlobStorage::Synchronization::RemoteBlobSynchronizer<QUuid>::Parameter;
    auto run = synchronizer->Run(Parameter(AsBlobs(blobs), int(blobs.size())), std::move(ct), std::move(progress));
    const Parameter result = co_await std::move(run);
    // Reached only when the run returns normally; if it throws, the list stays empty.
    for (const IBlobPtr& blob : result.SuccessfullyUploadedBlobs)
        _successfullyUploadedBlobIds->push_back(blob->GetId());
}

// Serves both the download source and the upload sink, so a blob is read from and written to the
// same address.
QString BlobService::LocationForBlob(const IBlobPtr& blob) const
{
    return Common::Util::UrlPath::Combine(_appConfig->BaseUrl(), _appConfig->BlobUrl(),
                                          BlobStorage::Models::BlobIdText(blob->GetId()));
}

QCoro::Task<std::vector<BlobService::BlobPtr>> BlobService::GetBlobs()
{
    const auto connection = co_await detail::UserDatabase::Connection(*_userService);
    const auto repository = connection->SyncStateEntityManager()->RepositoryFor<BlobRecord>();
    co_return co_await repository->Fetch();
}

// Collects the blobs whose local files must survive: all rows of the table and all queued uploads.
// With rows A and B and uploads queued for B and C, the result is A, B and C.
QCoro::Task<std::vector<BlobService::BlobPtr>> BlobService::GetBlobsToKeep()
{
    const auto connection = co_await detail::UserDatabase::Connection(*_userService);
    const auto& plain = connection->Connection();
    const QString table = plain->GetMapping<BlobRecord>()->TableName();
    // Reads the table directly and without a condition. The table name is quoted into the text
    // because an identifier cannot be bound as a parameter.
    std::vector<BlobPtr> keep =
        co_await plain->QueryAsync<BlobRecord>(QStringLiteral("SELECT * FROM ") + Common::Sqlite::Database::SqlIdentifier::Quote(table));
    std::set<QUuid> kept;
    for (const BlobPtr& row : keep)
        kept.insert(row->Id);
    // A queued file stays even when its row is gone: it is the only copy of the bytes.
    const auto records = co_await _blobUploadIdentityManager->GetBlobUploadEntities();
    for (const auto& record : records) {
        // insert reports false for an id already in the set, so a blob with a row, or one queued
        // twice, is not added again.
        if (!kept.insert(record->BlobId).second)
            continue;
        // Exists in memory only and carries just the id; it is not saved to the database.
        auto queued = std::make_shared<BlobRecord>();
        queued->Id = record->BlobId;
        keep.push_back(std::move(queued));
    }
    co_return keep;
}

// Picks the rows updated after the last successful sync. Without such a date, as before the first
// sync, it returns all blobs.
QCoro::Task<std::vector<BlobService::BlobPtr>> BlobService::GetChangedBlobsSinceLastSync()
{
    auto read = User::IUserServiceExtension::GetLastSuccessfulSyncDate(*_userService);
    const std::optional<Common::System::DateTime> lastSuccess = co_await std::move(read);
    if (!lastSuccess)
        co_return co_await GetBlobs();
    const Common::System::DateTime since = ConvertLastSyncInLocalTimeToUtcForEqualComparing(*lastSuccess);
    const auto connection = co_await detail::UserDatabase::Connection(*_userService);
    const auto repository = connection->SyncStateEntityManager()->RepositoryFor<BlobRecord>();
    // The comparison is strict: a row stamped at exactly the converted time is not selected.
    const auto query = repository->Query()->Where(Col(&BlobRecord::UpdatedAt) > since);
    co_return co_await query->Fetch();
}

// NewBlobRow stamps UpdatedAt in UTC, so the sync date must be in UTC as well. On a device two
// hours ahead of UTC, a stored 14:00 becomes 12:00. A value that is already UTC must not be
// passed, as it would be shifted again.
Common::System::DateTime BlobService::ConvertLastSyncInLocalTimeToUtcForEqualComparing(Common::System::DateTime lastSync)
{
    // Read back from the database the value has lost its kind; the finaliser stored local time.
    return Common::System::DateTime::SpecifyKind(lastSync, Common::System::DateTimeKind::Local).ToUniversalTime();
}

// Resolves the upload records to their rows, in record order and one per blob.
QCoro::Task<std::vector<BlobService::BlobPtr>> BlobService::GetBlobUploadEntityBlobs()
{
    const auto records = co_await _blobUploadIdentityManager->GetBlobUploadEntities();
    std::vector<BlobPtr> blobs;
    // A database written before records were kept one per blob may queue a blob twice; its file
    // goes up once.
    std::set<QUuid> queued;
    for (const auto& record : records) {
        if (!queued.insert(record->BlobId).second)
            continue;
        BlobPtr blob = co_await GetBlobForId(record->BlobId);
        // A record without a row is skipped with a warning and stays in the queue; the other
        // uploads go on.
        if (!blob) {
            Logger::Warning(QStringLiteral("The blob %1 of an upload record has no row; its file is not uploaded.")
                                .arg(BlobStorage::Models::BlobIdText(record->BlobId)));
            continue;
        }
        blobs.push_back(std::move(blob));
    }
    co_return blobs;
}

// Opens the blob's local file for reading and gives the caller ownership of the stream. A missing
// file yields null, so callers must check for it; a file that exists but cannot be opened throws
// IOException.
QCoro::Task<std::unique_ptr<QIODevice>> BlobService::GetStreamForBlob(IBlobPtr blob)
{
    if (!blob)
        throw Common::System::ArgumentNullException(QStringLiteral("blob"));
    const QString blobLocation = co_await _pathService->GetPath();
    const QString blobFile = QDir(blobLocation).filePath(BlobStorage::Models::BlobIdText(blob->GetId()));
    auto file = std::make_unique<QFile>(blobFile);
    // Opening comes before the existence test, so a file that disappears between two steps cannot
    // be reported as present and then fail.
    if (file->open(QIODevice::ReadOnly))
        co_return file;
    if (!file->exists()) {
        // Built for its text in the log only; it is not thrown.
        const Common::System::FileNotFoundException failure(
            QStringLiteral("Could not find file '%1'.").arg(blobFile));
        Logger::Error(QStringLiteral("Could not load Blob %1! %2").arg(blob->ToString(), failure.FullText()),
                      QStringLiteral("GetStreamForBlob"));
        co_return std::unique_ptr<QIODevice>();
    }
    throw Common::System::IOException(QStringLiteral("Could not open file '%1': %2").arg(blobFile, file->errorString()));
}

QCoro::Task<BlobService::BlobPtr> BlobService::GetBlobForId(std::optional<QUuid> id)
{
    // No id or a null id gives a null blob without opening the user's database.
    if (!id || id->isNull())
        co_return BlobPtr();
    const auto connection = co_await detail::UserDatabase::Connection(*_userService);
    const auto repository = connection->SyncStateEntityManager()->RepositoryFor<BlobRecord>();
    co_return co_await repository->FetchOne(Col(&BlobRecord::Id) == *id);
}

// Serves the blob loader's contract by forwarding to GetBlobForId, so an unset or null id gives
// null here too.
QCoro::Task<MediaViewer::Core::Services::BlobLoader::IBlobLoaderService::Blob> BlobService::GetBlob(
    std::optional<QUuid> blobId)
{
    co_return co_await GetBlobForId(std::move(blobId));
}

// Fills a row in memory without saving it. The checksum and size are taken as given, not computed
// from the file.
BlobService::BlobPtr BlobService::NewBlobRow(QUuid id, QString checksum, QString mimetype, std::int64_t size)
{
    auto blob = std::make_shared<BlobRecord>();
    blob->Id = id;
    blob->Checksum = std::move(checksum);
    blob->Mimetype = std::move(mimetype);
    blob->Size = size;
    blob->Version = 0;
    // The clock is read twice, so CreatedAt and UpdatedAt can differ slightly in a new row.
    blob->CreatedAt = Common::System::DateTime::UtcNow();
    blob->UpdatedAt = Common::System::DateTime::UtcNow();
    return blob;
}

// Records a new blob and queues its upload. The file itself is neither written nor checked here;
// the upload looks for it in the blob folder under the id.
QCoro::Task<> BlobService::Save(QUuid id, QString checksum, QString mimetype, std::int64_t size)
{
    const BlobPtr blob = NewBlobRow(id, std::move(checksum), std::move(mimetype), size);
    const auto connection = co_await detail::UserDatabase::Connection(*_userService);
    const auto repository = connection->SyncStateEntityManager()->RepositoryFor<BlobRecord>();
    // The row and its upload record commit together: whenever the run reads the row, its file is
    // queued, so a photo saved while a run is under way cannot have its row uploaded without it.
    std::function<QCoro::Task<>(Database::DbConnection::AsyncConnection)> insert =
        [repository, blob, uploads = _blobUploadIdentityManager](Database::DbConnection::AsyncConnection) -> QCoro::Task<> {
        co_await repository->Insert(blob);
        co_await uploads->CreateBlobUploadEntity(blob->Id);
    };
    // Awaited, so a failed insert or upload record reaches the caller of Save as an exception.
    co_await connection->RunInTransaction(std::move(insert));
}

// Lists the ids of the files actually present in the blob folder, without consulting the database.
QCoro::Task<std::vector<QUuid>> BlobService::GetAllBlobs()
{
    const QString blobLocation = co_await _pathService->GetPath();
    const QDir folder(blobLocation);
    // A missing folder throws instead of returning an empty list, so callers can tell it from a
    // folder without blobs.
    if (!folder.exists())
        throw Common::System::DirectoryNotFoundException(
            QStringLiteral("Could not find a part of the path '%1'.").arg(blobLocation));
    std::vector<QUuid> ids;
    // Hidden and system files are included, subfolders are not entered, and the order is
    // unspecified.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        if (const std::optional<QUuid> id = ParseGuid(name)) {
            ids.push_back(*id);
            continue;
        }
        // One stray file must not block the clean-up of the upload queue in every run.
        Logger::Warning(QStringLiteral("Skipping the file %1 in the blob folder: its name is no blob id.").arg(name));
    }
    co_return ids;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices
