/*
 * Adds row handling and failure reporting to the base blob service. Save inserts a blob row and
 * then queues its file for upload, while Delete looks the row up by Id and removes it. Opening a
 * stream is left to the base, with an exception turned into a log entry and a null stream. A
 * delete for an unknown Id is reported to the crash reporter and otherwise ends normally.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/OstrelBlobService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"

#include "Lumivast.BlobStorage/Models/BlobIdText.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exception.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Linq::Expressions::Col;
using BlobRecord = Lumivast::EntityModel::Synchronization::Models::Database::Blob::Blob;
namespace BlobServices = Lumivast::EntityModel::Synchronization::Services::BlobServices;

OstrelBlobService::OstrelBlobService(
    Lumivast::EntityModel::Synchronization::Services::ClientProvider::IHttpClientProviderPtr httpProvider,
    Lumivast::EntityModel::Synchronization::Services::User::IUserServicePtr userService,
    Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr appConfig,
    BlobServices::IBlobPathServicePtr pathService, BlobServices::IBlobUploadIdentityManagerPtr blobUploadIdentityManager,
    std::shared_ptr<ICrashReporter> crashReporter)
    : BlobService(std::move(httpProvider), std::move(userService), std::move(appConfig), std::move(pathService),
                  std::move(blobUploadIdentityManager))
    , _crashReporter(Lumivast::Common::SimpleContracts::NotNull(std::move(crashReporter)))
{
}

std::shared_ptr<std::vector<QUuid>> OstrelBlobService::SuccessfullyUploadedBlobIds() const
{
    // The base may return null. The substitute is the same member on each such call, so treat the
    // list as read-only.
    std::shared_ptr<std::vector<QUuid>> uploaded = BlobService::SuccessfullyUploadedBlobIds();
    return uploaded ? uploaded : _noUploadYet;
}

QCoro::Task<> OstrelBlobService::Save(QUuid id, QString checksum, QString mimetype, std::int64_t size)
{
    const BlobPtr blob = NewBlobRow(id, std::move(checksum), std::move(mimetype), size);
    QCoro::Task<UserRepositories::RepositoryPtr<BlobRecord>> opened = UserRepositories::For<BlobRecord>(*UserService());
    const UserRepositories::RepositoryPtr<BlobRecord> repository = co_await std::move(opened);
    // The insert is awaited before the upload is queued: if it throws, no upload entry is created
    // for a row that was not stored.
    QCoro::Task<bool> inserted = repository->Insert(blob);
    (void)co_await std::move(inserted);
    // Queued right with the row (no transaction of its own: the photo service may hold one), so
    // a run that uploads the row also sends the file.
    QCoro::Task<> queued = BlobUploadIdentityManager()->CreateBlobUploadEntity(id);
    co_await std::move(queued);
}

QCoro::Task<std::unique_ptr<QIODevice>> OstrelBlobService::GetStreamForBlob(IBlobPtr blob)
{
    // Taken before the pointer is moved into the base call, because the error message below can no
    // longer read the blob from it.
    const QString blobText = blob ? blob->ToString() : QStringLiteral("null");
    std::exception_ptr failure;
    try {
        QCoro::Task<std::unique_ptr<QIODevice>> open = BlobService::GetStreamForBlob(std::move(blob));
        // The await has to stay inside the try block: a failure of the base coroutine is rethrown
        // at this point, and returning its task unawaited would let the exception pass the
        // handler.
        co_return co_await std::move(open);
    } catch (...) {
        failure = std::current_exception();
    }
    Logger::Error(QStringLiteral("Could not load Blob %1! %2")
                      .arg(blobText, Lumivast::Common::System::ExceptionFullText(failure)),
                  QStringLiteral("GetStreamForBlob"));
    // Null means the blob could not be opened, so callers test the stream before reading.
    co_return std::unique_ptr<QIODevice>();
}

QCoro::Task<> OstrelBlobService::Delete(QUuid id)
{
    QCoro::Task<UserRepositories::RepositoryPtr<BlobRecord>> opened = UserRepositories::For<BlobRecord>(*UserService());
    const UserRepositories::RepositoryPtr<BlobRecord> repository = co_await std::move(opened);
    // The repository deletes by row object, not by Id, hence the fetch first.
    QCoro::Task<std::shared_ptr<BlobRecord>> fetched = repository->FetchOne(Col(&BlobRecord::Id) == id);
    const std::shared_ptr<BlobRecord> row = co_await std::move(fetched);
    if (!row) {
        _crashReporter->CaptureMessage(
            QStringLiteral("Can't delete Blob for ID %1!").arg(Lumivast::BlobStorage::Models::BlobIdText(id)),
            Lumivast::Common::Debugging::Severity::Error);
        co_return;
    }
    // This removes the row only; the method itself does not withdraw an upload that Save has
    // queued for the same Id.
    QCoro::Task<bool> deleted = repository->Delete(row);
    (void)co_await std::move(deleted);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
