#pragma once

#include "Lumivast.BlobStorage/Hashing/IBlobHashFunction.h"
#include "Lumivast.BlobStorage/Synchronization/BlobSynchronizationSteps.h"
#include "Lumivast.BlobStorage/Transfer/BlobTransferer.h"

#include "Lumivast.ContentModel/Threading/TaskFunction.h"

#include "Lumivast.Common/Threading/WhenAll.h"

#include <vector>

namespace Lumivast::BlobStorage::Synchronization {

//! Brings a folder in line with a list of blobs: downloads the blobs whose file is missing or
//! differs from the blob's checksum, verifies every downloaded file, and deletes every file that
//! no blob claims. Failures of single blobs are gathered and end the run as one aggregate
//! "Error while syncing blobs!". Downloads run in chunks side by side, one blob after another
//! inside a chunk. Keeps no run state; it must outlive its runs.
template <typename TKey>
class FileSystemBlobSynchronizer;

template <typename TKey>
struct FileSystemBlobSynchronizerParameter
{
    using BlobPtr = std::shared_ptr<Models::IBlob<TKey>>;

    //! The blobs the folder must hold afterwards.
    std::vector<BlobPtr> ExpectedBlobsInFileSystem;
    //! The number of progress steps; -1 (or any value below 1) reports no progress.
    int BlobCount = -1;

    explicit FileSystemBlobSynchronizerParameter(std::vector<BlobPtr> expectedBlobsInFileSystem = {},
                                                 int blobCount = -1)
        : ExpectedBlobsInFileSystem(std::move(expectedBlobsInFileSystem))
        , BlobCount(blobCount)
    {
    }
};

template <typename TKey>
class FileSystemBlobSynchronizer
    : public ContentModel::Threading::TaskFunction<FileSystemBlobSynchronizerParameter<TKey>,
                                                   FileSystemBlobSynchronizerParameter<TKey>>
{
public:
    using Parameter = FileSystemBlobSynchronizerParameter<TKey>;
    using BlobPtr = typename Parameter::BlobPtr;

    static constexpr int DefaultConcurrency = 3;

    FileSystemBlobSynchronizer(QString baseDirectory, Hashing::IBlobHashFunctionPtr blobHashFunction,
                               Transfer::BlobTransfererPtr<TKey> blobTransferer,
                               int concurrency = DefaultConcurrency)
        : _baseDirectory(std::move(baseDirectory))
        , _blobHashFunction(std::move(blobHashFunction))
        , _blobTransferer(std::move(blobTransferer))
        , _concurrency(concurrency)
    {
    }

protected:
    QCoro::Task<Parameter> Execute(Parameter parameter, std::stop_token ct,
                                   ContentModel::Threading::ProgressSink progress) override
    {
        using Steps = BlobSynchronizationSteps;
        QSet<QString> localFiles = Steps::LocalFileNames(_baseDirectory);
        std::vector<BlobPtr> blobsToDownload;
        // A cancellation during the check ends the run.
        auto check = Steps::CheckBlobsToDownload<TKey>(parameter.ExpectedBlobsInFileSystem, parameter.BlobCount,
                                                       localFiles, blobsToDownload, _blobHashFunction,
                                                       _baseDirectory, ct, progress);
        std::vector<std::exception_ptr> allExceptions = co_await std::move(check);

        if (!blobsToDownload.empty()) {
            const qsizetype chunkSize = Steps::ChunkSize(qsizetype(blobsToDownload.size()), _concurrency);
            std::vector<QCoro::Task<std::vector<std::exception_ptr>>> chunks;
            for (auto& chunk : Steps::SplitList(blobsToDownload, chunkSize))
                chunks.push_back(CreateDownloadBlobTask(std::move(chunk), ct));
            auto downloads = Common::Threading::WhenAll(std::move(chunks));
            for (const auto& errors : co_await std::move(downloads))
                allExceptions.insert(allExceptions.end(), errors.begin(), errors.end());
        }

        const std::vector<std::exception_ptr> removeErrors = Steps::RemoveFiles(_baseDirectory, localFiles.values());
        allExceptions.insert(allExceptions.end(), removeErrors.begin(), removeErrors.end());
        Steps::ThrowIfAny(std::move(allExceptions));
        co_return parameter;
    }

private:
    QCoro::Task<std::vector<std::exception_ptr>> CreateDownloadBlobTask(std::vector<BlobPtr> blobs,
                                                                        std::stop_token ct)
    {
        using Steps = BlobSynchronizationSteps;
        const Transfer::BlobTransfererPtr<TKey> transferer = _blobTransferer;
        const Hashing::IBlobHashFunctionPtr hashFunction = _blobHashFunction;
        const QString baseDirectory = _baseDirectory;
        std::vector<std::exception_ptr> errors;
        for (auto& blob : blobs) {
            Common::Threading::ThrowIfCancellationRequested(ct);
            std::exception_ptr failure;
            try {
                co_await transferer->Transfer(blob, ct);
                const QString filePath = Steps::FilePath(baseDirectory, Models::BlobIdText(blob->GetId()));
                auto check = Steps::IsChecksumCorrect(*hashFunction, blob->GetChecksum(), filePath);
                const auto [matches, computed] = co_await std::move(check);
                if (!matches)
                    errors.push_back(Steps::ChecksumMismatch(computed, blob->GetChecksum(), blob->ToString()));
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure)
                Steps::CollectUnlessCancelled(std::move(failure), ct, errors);
        }
        co_return errors;
    }

    QString _baseDirectory;
    Hashing::IBlobHashFunctionPtr _blobHashFunction;
    Transfer::BlobTransfererPtr<TKey> _blobTransferer;
    int _concurrency;
};

} // namespace Lumivast::BlobStorage::Synchronization
