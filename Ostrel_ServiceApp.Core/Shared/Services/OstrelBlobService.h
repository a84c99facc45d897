#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IOstrelBlobService.h"

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

class ICrashReporter;

//! The application's attachment store: the Blob rows of the signed-in user's database, their
//! files in the blob folder, and in every run the transfer of the files (the engine's download
//! of changed and missing files, then the upload of the queued ones). It adds to the engine's
//! service the deletion of rows and writes new rows without a transaction of its own, so that
//! the photo service can store a photo in one transaction of its own.
//!
//! Used from one thread; it must outlive its calls. Holds no lock: the screens may call it
//! while a run is active.
class OstrelBlobService final : public Lumivast::EntityModel::Synchronization::Services::BlobServices::BlobService,
                                public IOstrelBlobService
{
public:
    //! Throws ArgumentNullException naming a null argument of the engine's service, and the
    //! illegal-null error for a null crash reporter.
    OstrelBlobService(Lumivast::EntityModel::Synchronization::Services::ClientProvider::IHttpClientProviderPtr httpProvider,
                      Lumivast::EntityModel::Synchronization::Services::User::IUserServicePtr userService,
                      Lumivast::EntityModel::Synchronization::Services::Configuration::IAppConfigurationPtr appConfig,
                      Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobPathServicePtr pathService,
                      Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobUploadIdentityManagerPtr
                          blobUploadIdentityManager,
                      std::shared_ptr<ICrashReporter> crashReporter);

    //! The ids whose files the last upload sent; an empty list before the first upload.
    [[nodiscard]] std::shared_ptr<std::vector<QUuid>> SuccessfullyUploadedBlobIds() const override;

    //! Inserts the row ("insert") through the sync-state repository, inside whatever transaction
    //! the caller runs; CreatedAt and UpdatedAt are the current UTC time, Version 0.
    [[nodiscard]] QCoro::Task<> Save(QUuid id, QString checksum, QString mimetype, std::int64_t size) override;
    //! The blob's file opened for reading; any failure is logged ("Could not load Blob {0}! {1}")
    //! and answered with null.
    [[nodiscard]] QCoro::Task<std::unique_ptr<QIODevice>> GetStreamForBlob(IBlobPtr blob) override;

    [[nodiscard]] QCoro::Task<> Delete(QUuid id) override;

private:
    const std::shared_ptr<ICrashReporter> _crashReporter;
    const std::shared_ptr<std::vector<QUuid>> _noUploadYet = std::make_shared<std::vector<QUuid>>();
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
