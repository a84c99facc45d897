#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistImageService.h"

#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QUuid>

#include <deque>
#include <memory>
#include <stdexcept>

namespace Ostrel_ServiceApp::Core::Tests {

//! Photos in memory, for the provider's tests: blob rows, their bytes and the photos of each
//! result. Listing a result's photos can be held back (`HoldListings`) and released one by one,
//! in any order, which is what overlapping reloads need; it can also be made to fail.
class FakeChecklistImageService final : public Shared::Services::IChecklistImageService
{
public:
    //! A stored blob with bytes, optionally a photo of a result.
    QUuid AddBlob(const QByteArray& bytes, const QUuid& resultId = {})
    {
        auto blob = std::make_shared<Lumivast::EntityModel::Synchronization::Models::Database::Blob::Blob>();
        blob->Id = QUuid::createUuid();
        blob->Mimetype = QStringLiteral("image/jpeg");
        Blobs[blob->Id] = blob;
        Files[blob->Id] = bytes;
        if (!resultId.isNull())
            Photos[resultId].append(blob->Id);
        return blob->Id;
    }

    QCoro::Task<> AddImageToChecklistResult(QString filepath, QUuid checklistResultId) override
    {
        if (FailAdds)
            throw std::runtime_error("disk full");
        Added.append({filepath, checklistResultId});
        AddBlob(filepath.toUtf8(), checklistResultId);
        co_return;
    }

    QCoro::Task<BlobStream> GetFileStreamForBlobId(QUuid blobId) override
    {
        ++SingleLookups;
        co_return Open(blobId);
    }

    QCoro::Task<std::vector<BlobStream>> GetFileStreamsForChecklistResultId(QUuid checklistResultId) override
    {
        ListedFor.append(checklistResultId);
        if (HoldListings) {
            Lumivast::Common::Threading::TaskCompletionSource<void> held;
            Held.push_back(held);
            QCoro::Task<> waiting = held.Task();
            co_await std::move(waiting);
        }
        if (ListOnWorker) {
            QFuture<QThread*> listing = QtConcurrent::run([] { return QThread::currentThread(); });
            ListedOnThread = co_await std::move(listing);
        }
        if (FailListings)
            throw std::runtime_error("listing failed");
        // Read when the listing completes, as a database would answer then.
        std::vector<BlobStream> photos;
        for (const QUuid& id : Photos.value(checklistResultId)) {
            BlobStream photo = Open(id);
            if (photo.first && photo.second)
                photos.push_back(std::move(photo));
        }
        co_return photos;
    }

    QCoro::Task<> RemoveImageFromChecklistResult(BlobPtr blob) override
    {
        Removed.append(blob->Id);
        for (QList<QUuid>& photos : Photos)
            photos.removeAll(blob->Id);
        co_return;
    }

    //! Lets the held listing at `index` (in the order they started) go on.
    void Release(std::size_t index) { Held.at(index).SetResult(); }

    QMap<QUuid, BlobPtr> Blobs;
    QMap<QUuid, QByteArray> Files;
    QMap<QUuid, QList<QUuid>> Photos;
    bool HoldListings = false;
    bool FailListings = false;
    //! Storing a photo fails.
    bool FailAdds = false;
    //! Answers from a pool thread, as a database would.
    bool ListOnWorker = false;
    QThread* ListedOnThread = nullptr;
    std::deque<Lumivast::Common::Threading::TaskCompletionSource<void>> Held;
    QList<QUuid> ListedFor;
    QList<QPair<QString, QUuid>> Added;
    QList<QUuid> Removed;
    int SingleLookups = 0;

private:
    BlobStream Open(const QUuid& id) const
    {
        const BlobPtr blob = Blobs.value(id);
        if (!blob || !Files.contains(id))
            return {};
        auto stream = std::make_unique<QBuffer>();
        stream->setData(Files.value(id));
        stream->open(QIODevice::ReadOnly);
        return {blob, std::move(stream)};
    }
};

} // namespace Ostrel_ServiceApp::Core::Tests
