#pragma once

#include "Lumivast.BlobStorage/Hashing/IBlobHashFunction.h"
#include "Lumivast.BlobStorage/Synchronization/BlobSynchronizationSteps.h"
#include "Lumivast.BlobStorage/Transfer/BlobTransferer.h"

#include "Lumivast.ContentModel/Threading/TaskFunction.h"

#include "Lumivast.Common/Threading/WhenAll.h"

#include <vector>

namespace Lumivast::BlobStorage::Synchronization {

template <typename TKey>
struct RemoteBlobSynchronizerParameter
{
    using BlobPtr = std::shared_ptr<Models::IBlob<TKey>>;

    //! The blobs to upload.
    std::vector<BlobPtr> ExpectedBlobsInRemote;
    //! Filled by a run that uploaded every blob.
    std::vector<BlobPtr> SuccessfullyUploadedBlobs;
    //! Carried along; the upload reports no progress.
    int BlobCount = -1;

    explicit RemoteBlobSynchronizerParameter(std::vector<BlobPtr> expectedBlobsInRemote = {}, int blobCount = -1)
        : ExpectedBlobsInRemote(std::move(expectedBlobsInRemote))
        , BlobCount(blobCount)
    {
    }
};

//! Uploads a list of blobs through a transferer (from a folder to a remote store), in chunks side
//! by side, one blob after another inside a chunk. When every blob went up, the result lists them
//! in chunk order; when any failed, the run fails with the aggregate "Error while syncing blobs!"
//! and lists none. The folder and the hash function are carried, not used. Keeps no run state; it
//! must outlive its runs.
template <typename TKey>
class RemoteBlobSynchronizer
    : public ContentModel::Threading::TaskFunction<RemoteBlobSynchronizerParameter<TKey>,
                                                   RemoteBlobSynchronizerParameter<TKey>>
{
public:
    using Parameter = RemoteBlobSynchronizerParameter<TKey>;
    using BlobPtr = typename Parameter::BlobPtr;

    static constexpr int DefaultConcurrency = 3;

    RemoteBlobSynchronizer(QString baseDirectory, Hashing::IBlobHashFunctionPtr blobHashFunction,
                           Transfer::BlobTransfererPtr<TKey> blobTransferer, int concurrency = DefaultConcurrency)
        : _baseDirectory(std::move(baseDirectory))
        , _blobHashFunction(std::move(blobHashFunction))
        , _blobTransferer(std::move(blobTransferer))
        , _concurrency(concurrency)
    {
    }

protected:
    QCoro::Task<Parameter> Execute(Parameter parameter, std::stop_token ct,
                                   ContentModel::Threading::ProgressSink) override
    {
        using Steps = BlobSynchronizationSteps;
        const std::vector<BlobPtr> blobs = parameter.ExpectedBlobsInRemote;
        parameter.SuccessfullyUploadedBlobs.clear();
        if (blobs.empty())
            co_return parameter;

        const qsizetype chunkSize = Steps::ChunkSize(qsizetype(blobs.size()), _concurrency);
        std::vector<QCoro::Task<ChunkResult>> chunks;
        for (auto& chunk : Steps::SplitList(blobs, chunkSize))
            chunks.push_back(UploadChunk(std::move(chunk), ct));
        auto uploads = Common::Threading::WhenAll(std::move(chunks));
        std::vector<std::exception_ptr> allExceptions;
        std::vector<BlobPtr> uploaded;
        for (auto& result : co_await std::move(uploads)) {
            allExceptions.insert(allExceptions.end(), result.Errors.begin(), result.Errors.end());
            uploaded.insert(uploaded.end(), result.Uploaded.begin(), result.Uploaded.end());
        }
        Steps::ThrowIfAny(std::move(allExceptions));
        parameter.SuccessfullyUploadedBlobs = std::move(uploaded);
        co_return parameter;
    }

private:
    struct ChunkResult
    {
        std::vector<std::exception_ptr> Errors;
        std::vector<BlobPtr> Uploaded;
    };

    QCoro::Task<ChunkResult> UploadChunk(std::vector<BlobPtr> blobs, std::stop_token ct)
    {
        const Transfer::BlobTransfererPtr<TKey> transferer = _blobTransferer;
        ChunkResult result;
        for (auto& blob : blobs) {
            Common::Threading::ThrowIfCancellationRequested(ct);
            std::exception_ptr failure;
            try {
                co_await transferer->Transfer(blob, ct);
                result.Uploaded.push_back(blob);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure)
                BlobSynchronizationSteps::CollectUnlessCancelled(std::move(failure), ct, result.Errors);
        }
        co_return result;
    }

    QString _baseDirectory;
    Hashing::IBlobHashFunctionPtr _blobHashFunction;
    Transfer::BlobTransfererPtr<TKey> _blobTransferer;
    int _concurrency;
};

} // namespace Lumivast::BlobStorage::Synchronization
