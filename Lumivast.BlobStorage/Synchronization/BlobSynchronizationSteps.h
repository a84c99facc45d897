#pragma once

#include "Lumivast.BlobStorage/Hashing/IBlobHashFunction.h"
#include "Lumivast.BlobStorage/Models/BlobIdText.h"
#include "Lumivast.BlobStorage/Models/IBlob.h"

#include "Lumivast.ContentModel/Progress/SteppedProgress.h"
#include "Lumivast.ContentModel/Threading/ProgressSink.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace Lumivast::BlobStorage::Synchronization {

//! The steps the blob synchronizers share: listing a folder, checking blobs against their files,
//! cutting work into chunks and removing files. Stateless.
class BlobSynchronizationSteps
{
public:
    BlobSynchronizationSteps() = delete;

    //! The message of the failure that gathers the failures of single blobs.
    static inline const QString AggregateMessage = QStringLiteral("Error while syncing blobs!");

    //! The names (without folder) of the files directly in `directory`, no sub-folders, compared
    //! exactly. A missing folder fails with DirectoryNotFoundException.
    [[nodiscard]] static QSet<QString> LocalFileNames(const QString& directory);

    //! The size of the chunks that `count` blobs are cut into for `concurrency`: count divided by
    //! the smaller of 3 x concurrency and count. A concurrency of 0 fails with
    //! DivideByZeroException; a negative one gives a size below 1.
    [[nodiscard]] static qsizetype ChunkSize(qsizetype count, int concurrency);

    //! Consecutive copies of `nSize` elements each (the last one shorter); an empty list gives
    //! none. An `nSize` below 1 gives one empty chunk, whatever the list.
    template <typename T>
    [[nodiscard]] static std::vector<std::vector<T>> SplitList(const std::vector<T>& locations, qsizetype nSize)
    {
        if (nSize < 1)
            return {std::vector<T>()};
        std::vector<std::vector<T>> chunks;
        for (std::size_t start = 0; start < locations.size(); start += std::size_t(nSize)) {
            const std::size_t end = std::min(locations.size(), start + std::size_t(nSize));
            chunks.emplace_back(locations.begin() + std::ptrdiff_t(start), locations.begin() + std::ptrdiff_t(end));
        }
        return chunks;
    }

    //! Whether the hash of `filePath` is exactly `checksum` (a null checksum never is), with the
    //! computed hash.
    [[nodiscard]] static QCoro::Task<std::pair<bool, QString>> IsChecksumCorrect(
        Hashing::IBlobHashFunction& hashFunction, QString checksum, QString filePath);

    //! Checks the blobs, in order, against their files: takes each blob's file name out of
    //! `localFiles`, hashes the file when it was there, and appends the blob to `blobsToDownload`
    //! when the file is missing or its hash is not the blob's checksum. A failure for one blob is
    //! collected and the check goes on; cancellation, tested before each blob, ends it. With a
    //! `blobCount` of at least 1, one progress step is reported per blob.
    template <typename TKey>
    [[nodiscard]] static QCoro::Task<std::vector<std::exception_ptr>> CheckBlobsToDownload(
        std::vector<std::shared_ptr<Models::IBlob<TKey>>> blobs, int blobCount, QSet<QString>& localFiles,
        std::vector<std::shared_ptr<Models::IBlob<TKey>>>& blobsToDownload,
        Hashing::IBlobHashFunctionPtr hashFunction, QString baseDirectory, std::stop_token ct,
        ContentModel::Threading::ProgressSink progress)
    {
        std::optional<ContentModel::Progress::SteppedProgress> stepped;
        if (blobCount >= 1) {
            stepped.emplace(blobCount, progress);
            stepped->Start();
        }
        std::vector<std::exception_ptr> errors;
        for (auto& blob : blobs) {
            Common::Threading::ThrowIfCancellationRequested(ct);
            try {
                const QString localFileId = Models::BlobIdText(blob->GetId());
                const bool blobExistsLocally = localFiles.remove(localFileId);
                bool isFileUpToDate = false;
                if (blobExistsLocally) {
                    const QString filePath = FilePath(baseDirectory, localFileId);
                    auto check = IsChecksumCorrect(*hashFunction, blob->GetChecksum(), filePath);
                    const std::pair<bool, QString> outcome = co_await std::move(check);
                    isFileUpToDate = outcome.first;
                }
                if (!isFileUpToDate)
                    blobsToDownload.push_back(blob);
            } catch (...) {
                errors.push_back(std::current_exception());
            }
            if (stepped)
                stepped->Next();
        }
        co_return errors;
    }

    //! Deletes the files of the names in `directory`, each on its own: a failure is collected and
    //! the others go on; a file that is gone already is no failure.
    [[nodiscard]] static std::vector<std::exception_ptr> RemoveFiles(const QString& directory,
                                                                     const QList<QString>& names);

    //! The failure "Local computed checksum {0} does not match the original checksum {1} of {2}".
    [[nodiscard]] static std::exception_ptr ChecksumMismatch(const QString& computed, const QString& expected,
                                                             const QString& blobText);

    //! Adds the failure of a guarded step for one blob to `errors`, unless it is the cancellation
    //! of `ct`, which is raised again so that it ends the whole step.
    static void CollectUnlessCancelled(std::exception_ptr failure, const std::stop_token& ct,
                                       std::vector<std::exception_ptr>& errors);

    //! Raises the aggregate failure over `errors` unless there are none.
    static void ThrowIfAny(std::vector<std::exception_ptr> errors);

    [[nodiscard]] static QString FilePath(const QString& directory, const QString& fileName);
};

} // namespace Lumivast::BlobStorage::Synchronization
