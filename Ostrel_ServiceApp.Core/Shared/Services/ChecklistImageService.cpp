/*
 * Turns a picked photo into a stored JPEG attached to a checklist result, reads such photos back
 * as streams, and removes them again. One blob id ties the parts together: it names the file, keys
 * the blob row and is what the link row points to. Adding goes from file to hash to rows, while
 * removing goes from rows to file, so a failure halfway does not leave committed rows whose file
 * was never written or is already deleted. StoreRows and RemoveRows hold the database half of each
 * path and are meant to run inside a transaction of the same connection that their repository came
 * from.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistImageService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/detail/JpegPhoto.h"

#include "Lumivast.BlobStorage/Models/BlobIdText.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/IO/Path.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/Util/detail/RunInBackground.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::BlobStorage::Models::BlobIdText;
using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Linq::Expressions::Col;
using Lumivast::Common::SimpleContracts;
using Lumivast::EntityModel::Synchronization::Services::Database::DbConnection;
using Sync::Models::ChecklistResultBlob;

ChecklistImageService::ChecklistImageService(
    Lumivast::EntityModel::Synchronization::Services::User::IUserServicePtr userService,
    Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobServicePtr blobService,
    IOstrelBlobServicePtr ostrelBlobService,
    Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobPathServicePtr blobPathService,
    std::shared_ptr<IOstrelBlobPathService> ostrelBlobPathService,
    Lumivast::BlobStorage::Hashing::IBlobHashFunctionPtr blobHashFunction, std::shared_ptr<ICrashReporter> crashReporter)
    : _userService(SimpleContracts::NotNull(std::move(userService)))
    , _blobService(SimpleContracts::NotNull(std::move(blobService)))
    , _ostrelBlobService(SimpleContracts::NotNull(std::move(ostrelBlobService)))
    , _blobPathService(SimpleContracts::NotNull(std::move(blobPathService)))
    , _ostrelBlobPathService(SimpleContracts::NotNull(std::move(ostrelBlobPathService)))
    , _blobHashFunction(SimpleContracts::NotNull(std::move(blobHashFunction)))
    , _crashReporter(SimpleContracts::NotNull(std::move(crashReporter)))
{
}

QCoro::Task<> ChecklistImageService::AddImageToChecklistResult(QString filepath, QUuid checklistResultId)
{
    // Fixed before anything is stored, because the file name, the blob row and the link all need
    // the same id.
    const QUuid blobId = QUuid::createUuid();
    QCoro::Task<QString> located = _blobPathService->GetPath();
    const QString folder = co_await std::move(located);
    // An empty optional means there was nothing to read; the call then ends normally with no file
    // or row written, so the caller sees no error.
    QCoro::Task<std::optional<QByteArray>> read = _ostrelBlobPathService->ReadFile(filepath);
    std::optional<QByteArray> picked = co_await std::move(read);
    if (!picked)
        co_return;

    // The background job writes its result through this shared slot. The coroutine looks at it
    // only after the await below, so the two never touch it at the same time, and the job's own
    // copy of the pointer keeps the slot alive.
    const auto photo = std::make_shared<std::optional<QByteArray>>();
    QCoro::Task<> encode = Lumivast::Common::Util::detail::RunInBackground(
        [picked = std::move(*picked), photo] { *photo = detail::JpegPhoto::FromPicked(picked); });
    co_await std::move(encode);
    // An empty slot here means the bytes could not be turned into a JPEG. That is logged and not
    // thrown, so this case too looks like a normal end to the caller.
    if (!*photo) {
        Logger::Warning(QStringLiteral("The picked file %1 is no image; no photo was added.").arg(filepath));
        co_return;
    }

    QCoro::Task<UserRepositories::ConnectionPtr> opened = UserRepositories::Connection(*_userService);
    const UserRepositories::ConnectionPtr connection = co_await std::move(opened);
    // The repository is made from this very connection, so that its insert falls into the
    // transaction opened on it further down.
    const ChecklistResultBlobRepository links = UserRepositories::In<ChecklistResultBlob>(*connection);
    const QString fileName = BlobIdText(blobId);
    // Read before the bytes are moved into Save, after which the array no longer holds them. It is
    // the size of the JPEG, which can differ from that of the picked file.
    const std::int64_t size = (*photo)->size();

    // The file and its checksum come first, outside any transaction: the transaction is one of
    // the connection the screens save through, so whatever they save while it is open lands in
    // it and would be rolled back with it, and its write lock makes the run's writes wait.
    bool written = false;
    // C++ does not allow co_await inside a catch handler, so the error is parked here and the
    // clean-up, which has to await, runs after the handler.
    std::exception_ptr failure;
    try {
        QCoro::Task<> save = _blobPathService->Save(folder, fileName, std::move(**photo));
        co_await std::move(save);
        written = true;
        QCoro::Task<QString> hashed =
            _blobHashFunction->ComputeHash(Lumivast::Common::IO::Path::Combine(folder, fileName));
        // The hash is computed from the file on disk and not from the bytes in memory, so it has
        // to follow the finished Save.
        const QString checksum = co_await std::move(hashed);
        std::function<QCoro::Task<>(DbConnection::AsyncConnection)> store =
            [this, links, blobId, checksum, size, checklistResultId](DbConnection::AsyncConnection) {
                // StoreRows takes its arguments by value, so its coroutine holds its own copies
                // and does not depend on the captures of this lambda. The connection argument
                // stays unnamed because links is already bound to it.
                return StoreRows(links, blobId, checksum, size, checklistResultId);
            };
        QCoro::Task<> transaction = connection->RunInTransaction(std::move(store));
        co_await std::move(transaction);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // The rows are rolled back; a file of no row would only wait for a later clean-up.
    if (written) {
        // Reached when hashing or the transaction failed after a completed Save; when Save itself
        // threw, written is still false and this is skipped.
        QCoro::Task<> removed = _ostrelBlobPathService->Delete(folder, fileName);
        co_await std::move(removed);
    }
    // The caller gets the original error, with its type kept.
    std::rethrow_exception(failure);
}

// Writes the blob row first and then the link that refers to it. An exception from either step
// leaves through the returned task and makes the surrounding transaction fail, so neither row
// stays alone.
QCoro::Task<> ChecklistImageService::StoreRows(ChecklistResultBlobRepository links, QUuid blobId, QString checksum,
                                               std::int64_t size, QUuid checklistResultId)
{
    QCoro::Task<> row = _blobService->Save(blobId, std::move(checksum), MIME_TYPE, size);
    co_await std::move(row);

    auto link = std::make_shared<ChecklistResultBlob>();
    // The link has an id of its own; the blob and the checklist result are referred to by the two
    // fields below.
    link->Id = QUuid::createUuid();
    link->BlobId = blobId;
    link->ChecklistResultId = checklistResultId;
    QCoro::Task<bool> inserted = links->Insert(link);
    (void)co_await std::move(inserted);
}

// A missing blob row and a missing file both give a default BlobStream, so the caller cannot tell
// the two cases apart and has to check for the empty one.
QCoro::Task<IChecklistImageService::BlobStream> ChecklistImageService::GetFileStreamForBlobId(QUuid blobId)
{
    QCoro::Task<BlobPtr> fetched = _blobService->GetBlobForId(blobId);
    BlobPtr blob = co_await std::move(fetched);
    if (!blob)
        co_return BlobStream();
    QCoro::Task<std::unique_ptr<QIODevice>> opened = _blobService->GetStreamForBlob(blob);
    std::unique_ptr<QIODevice> stream = co_await std::move(opened);
    if (!stream)
        co_return BlobStream();
    co_return BlobStream(std::move(blob), std::move(stream));
}

// Follows the links of one result to their blobs and files, one at a time and in the order the
// rows were fetched. Links whose blob row or stream is missing are left out: three links with one
// missing file give two photos, so positions here need not match those of the links.
QCoro::Task<std::vector<IChecklistImageService::BlobStream>>
ChecklistImageService::GetFileStreamsForChecklistResultId(QUuid checklistResultId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<ChecklistResultBlob>> opened =
        UserRepositories::For<ChecklistResultBlob>(*_userService);
    const UserRepositories::RepositoryPtr<ChecklistResultBlob> links = co_await std::move(opened);
    QCoro::Task<std::vector<std::shared_ptr<ChecklistResultBlob>>> fetched =
        links->Fetch(Col(&ChecklistResultBlob::ChecklistResultId) == checklistResultId);
    const std::vector<std::shared_ptr<ChecklistResultBlob>> rows = co_await std::move(fetched);

    std::vector<BlobStream> photos;
    for (const std::shared_ptr<ChecklistResultBlob>& link : rows) {
        QCoro::Task<BlobPtr> row = _blobService->GetBlobForId(link->BlobId);
        BlobPtr blob = co_await std::move(row);
        if (!blob)
            continue;
        // The blob is passed as a copy of the pointer, since it is moved into the result only once
        // a stream exists.
        QCoro::Task<std::unique_ptr<QIODevice>> file = _blobService->GetStreamForBlob(blob);
        std::unique_ptr<QIODevice> stream = co_await std::move(file);
        if (stream)
            photos.emplace_back(std::move(blob), std::move(stream));
    }
    co_return photos;
}

// Looks up the link by blob id, deletes both rows in one transaction and then deletes the file. A
// null blob raises an exception that reaches the caller when it awaits the task.
QCoro::Task<> ChecklistImageService::RemoveImageFromChecklistResult(BlobPtr blob)
{
    if (!blob)
        throw Lumivast::Common::System::ArgumentNullException(QStringLiteral("blob"));
    const QUuid blobId = blob->Id;
    QCoro::Task<UserRepositories::ConnectionPtr> opened = UserRepositories::Connection(*_userService);
    const UserRepositories::ConnectionPtr connection = co_await std::move(opened);
    const ChecklistResultBlobRepository links = UserRepositories::In<ChecklistResultBlob>(*connection);
    QCoro::Task<std::shared_ptr<ChecklistResultBlob>> fetched = links->FetchOne(Col(&ChecklistResultBlob::BlobId) == blobId);
    const std::shared_ptr<ChecklistResultBlob> link = co_await std::move(fetched);
    if (!link) {
        // Without a link the case is reported and the call ends normally, leaving the blob row and
        // the file untouched.
        _crashReporter->CaptureMessage(QStringLiteral("Can't find ChecklistResultBlob for BlobID %1!").arg(BlobIdText(blobId)),
                                       Lumivast::Common::Debugging::Severity::Error);
        co_return;
    }

    std::function<QCoro::Task<>(DbConnection::AsyncConnection)> remove =
        [this, links, link, blobId](DbConnection::AsyncConnection) { return RemoveRows(links, link, blobId); };
    QCoro::Task<> transaction = connection->RunInTransaction(std::move(remove));
    co_await std::move(transaction);

    // Only now: a failed row step rolls the rows back, and the photo must still be there then.
    QCoro::Task<QString> located = _blobPathService->GetPath();
    const QString folder = co_await std::move(located);
    // The name is built from the id in the same way as when the photo was added; a change to one
    // place must be made in the other as well.
    QCoro::Task<> deleted = _ostrelBlobPathService->Delete(folder, BlobIdText(blobId));
    co_await std::move(deleted);
}

// Deletes in the reverse order of StoreRows, the link before the blob row, so that no link refers
// to a row already gone.
QCoro::Task<> ChecklistImageService::RemoveRows(ChecklistResultBlobRepository links,
                                                std::shared_ptr<ChecklistResultBlob> link, QUuid blobId)
{
    QCoro::Task<bool> unlinked = links->Delete(std::move(link));
    (void)co_await std::move(unlinked);
    QCoro::Task<> deleted = _ostrelBlobService->Delete(blobId);
    co_await std::move(deleted);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
