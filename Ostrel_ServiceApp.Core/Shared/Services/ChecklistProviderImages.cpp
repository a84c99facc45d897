// The checklist provider's pictures: an entry's reference image and a result's photos.

#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistImageService.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using namespace ChecklistProviderTypes;
using Lumivast::Common::Threading::AsyncLock;

QCoro::Task<> ChecklistProvider::InitChecklistEntryImage(EntryPtr entry)
{
    if (!entry->BlobId())
        co_return;
    QCoro::Task<IChecklistImageService::BlobStream> loading = _checklistImageService->GetFileStreamForBlobId(*entry->BlobId());
    IChecklistImageService::BlobStream image = co_await std::move(loading);
    // A missing blob row or file leaves the entry without image.
    if (image.first && image.second)
        entry->SetImage(ImageViewModel::Create(std::move(image.first), std::move(image.second)));
}

QCoro::Task<> ChecklistProvider::InitImagesForChecklistResult(ResultPtr checklistResult)
{
    if (!checklistResult)
        throw Lumivast::Common::System::ArgumentNullException(QStringLiteral("checklistResult"));
    // Reloads of one result run one after the other: two that overlapped would both clear the
    // photos and both add theirs, showing each photo twice.
    const QUuid resultId = checklistResult->Id();
    std::shared_ptr<AsyncLock>& slot = _imageReloads[resultId];
    if (!slot)
        slot = std::make_shared<AsyncLock>();
    const std::shared_ptr<AsyncLock> reloadLock = slot;
    QCoro::Task<AsyncLock::Releaser> locking = reloadLock->LockAsync();
    AsyncLock::Releaser held = co_await std::move(locking);
    struct DropWhenIdle
    {
        ChecklistProvider& Provider;
        const QUuid& Id;
        const std::shared_ptr<AsyncLock>& Lock;
        AsyncLock::Releaser& Held;
        ~DropWhenIdle()
        {
            Held.Release();
            // Nobody else holds or waits for the lock when only the map and this frame know it.
            const auto found = Provider._imageReloads.find(Id);
            if (found != Provider._imageReloads.end() && found->second == Lock && Lock.use_count() == 2 && !Lock->IsLocked())
                Provider._imageReloads.erase(found);
        }
    } dropWhenIdle{*this, resultId, reloadLock, held};

    QCoro::Task<std::vector<IChecklistImageService::BlobStream>> loading =
        _checklistImageService->GetFileStreamsForChecklistResultId(resultId);
    std::vector<IChecklistImageService::BlobStream> photos = co_await std::move(loading);
    // Only now that the list arrived: a failed fetch leaves the photos as they were.
    QList<ResultPtr::element_type::ImagePtr> images;
    images.reserve(qsizetype(photos.size()));
    for (IChecklistImageService::BlobStream& photo : photos)
        images.append(ImageViewModel::Create(std::move(photo.first), std::move(photo.second)));
    checklistResult->ResetImages(std::move(images));
}

QCoro::Task<> ChecklistProvider::AddImageToChecklistResult(QString filepath, const ChecklistResultViewModel& checklistResultViewModel)
{
    return _checklistImageService->AddImageToChecklistResult(std::move(filepath), checklistResultViewModel.Id());
}

namespace {

QCoro::Task<> Nothing()
{
    co_return;
}

} // namespace

QCoro::Task<> ChecklistProvider::RemoveImageFromChecklistResult(const ImageViewModel& imageViewModel,
                                                                const ChecklistResultViewModel& /*checklistResultViewModel*/)
{
    if (!imageViewModel.Blob())
        return Nothing();
    return _checklistImageService->RemoveImageFromChecklistResult(imageViewModel.Blob());
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
