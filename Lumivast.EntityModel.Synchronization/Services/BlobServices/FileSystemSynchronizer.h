#pragma once

#include "Lumivast.BlobStorage/Hashing/IBlobHashFunction.h"
#include "Lumivast.BlobStorage/Sinks/FileSystemBlobSink.h"
#include "Lumivast.BlobStorage/Synchronization/BlobSynchronizationSteps.h"
#include "Lumivast.BlobStorage/Transfer/BlobTransferer.h"

#include "Lumivast.ContentModel/Threading/TaskFunction.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Threading/WhenAll.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

namespace detail {

//! Moves the verified download at `stagedPath` over `targetPath`, replacing the old file in one
//! step, so that a reader sees either the old or the new file. Fails with IOException.
void ReplaceFile(const QString& stagedPath, const QString& targetPath);

} // namespace detail

template <typename T>
struct FileSystemSynchronizerParameter
{
    using BlobPtr = std::shared_ptr<BlobStorage::Models::IBlob<T>>;
    using ExpectedBlobsReader = std::function<QCoro::Task<std::vector<BlobPtr>>()>;

    //! Every blob whose file belongs in the folder, as known when the run was set up.
    const std::vector<BlobPtr> ExpectedBlobsInFileSystem;
    //! The blobs to check, and to download when their file is missing or outdated.
    const std::vector<BlobPtr> BlobsToUpdate;
    //! The number of progress steps: the number of BlobsToUpdate.
    const int BlobCount;
    //! Reads the expected blobs again right before the clean-up, so that a blob saved during the
    //! run keeps its file; absent, ExpectedBlobsInFileSystem decides.
    const ExpectedBlobsReader CurrentExpectedBlobs;

    FileSystemSynchronizerParameter(std::vector<BlobPtr> blobsToUpdate, std::vector<BlobPtr> expectedBlobsInFileSystem,
                                    int count, ExpectedBlobsReader currentExpectedBlobs = {})
        : ExpectedBlobsInFileSystem(std::move(expectedBlobsInFileSystem))
        , BlobsToUpdate(std::move(blobsToUpdate))
        , BlobCount(count)
        , CurrentExpectedBlobs(std::move(currentExpectedBlobs))
    {
    }
};

//! Brings the blob folder in line with the blob rows during the download half of a blob
//! synchronisation: checks the blobs that changed (or whose file is missing) against their files,
//! downloads the missing and outdated ones, and deletes the files that belong to no blob. Failures
//! of single blobs are collected and end the run as one aggregate "Error while syncing blobs!".
//!
//! A download goes through the transferer's source into a staging folder (".partial" in the blob
//! folder, which the file listings never see), is verified there and only then replaces the
//! blob's file; a download that fails or does not match its checksum leaves the old file alone.
//! The clean-up deletes only files that were there when the run started and have not been
//! written since, and asks for the expected blobs anew right before it, so a photo stored while
//! the run works survives.
//!
//! Chunks of downloads run side by side on the caller's thread, blobs one after another inside
//! a chunk; hashing and file copies run on the thread pool. Keeps no run state; it must outlive
//! its runs, and one run at a time may use a folder.
template <typename T>
class FileSystemSynchronizer
    : public ContentModel::Threading::TaskFunction<FileSystemSynchronizerParameter<T>,
                                                   FileSystemSynchronizerParameter<T>>
{
public:
    using Parameter = FileSystemSynchronizerParameter<T>;
    using BlobPtr = typename Parameter::BlobPtr;

    //! The sub-folder of the blob folder that downloads are written to before they are verified.
    static inline const QString StagingFolderName = QStringLiteral(".partial");
    //! Files written this long before the run started count as written during the run, which
    //! covers file systems that keep modification times in steps of up to two seconds.
    static constexpr qint64 ModificationTimeToleranceMs = 2000;

    FileSystemSynchronizer(QString baseDirectory, BlobStorage::Hashing::IBlobHashFunctionPtr blobHashFunction,
                           BlobStorage::Transfer::BlobTransfererPtr<T> blobTransferer, int concurrency)
        : _baseDirectory(std::move(baseDirectory))
        , _blobHashFunction(std::move(blobHashFunction))
        , _blobTransferer(std::move(blobTransferer))
        , _concurrency(concurrency)
    {
    }

    [[nodiscard]] QString StagingDirectory() const { return QDir(_baseDirectory).filePath(StagingFolderName); }

protected:
    QCoro::Task<Parameter> Execute(Parameter parameter, std::stop_token ct,
                                   ContentModel::Threading::ProgressSink progress) override
    {
        using Steps = BlobStorage::Synchronization::BlobSynchronizationSteps;
        const QDateTime runStarted = QDateTime::currentDateTimeUtc();
        QSet<QString> allLocalBlobs = GetLocalBlobs();
        std::vector<BlobPtr> blobsToDownload;
        std::vector<std::exception_ptr> allExceptions;
        try {
            auto check = CheckBlobsToDownload(blobsToDownload, parameter, allLocalBlobs, ct, progress);
            allExceptions = co_await std::move(check);
        } catch (...) {
            allExceptions.push_back(std::current_exception());
        }

        if (!blobsToDownload.empty()) {
            const qsizetype chunkSize = Steps::ChunkSize(qsizetype(blobsToDownload.size()), _concurrency);
            const auto stagingTransferer = PrepareStaging();
            std::vector<QCoro::Task<std::vector<std::exception_ptr>>> chunks;
            for (auto& chunk : Steps::SplitList(blobsToDownload, chunkSize))
                chunks.push_back(CreateDownloadBlobTask(std::move(chunk), stagingTransferer, ct));
            auto downloads = Common::Threading::WhenAll(std::move(chunks));
            for (const auto& errors : co_await std::move(downloads))
                allExceptions.insert(allExceptions.end(), errors.begin(), errors.end());
        }

        std::optional<std::vector<BlobPtr>> expected;
        if (parameter.CurrentExpectedBlobs) {
            try {
                auto read = parameter.CurrentExpectedBlobs();
                expected = co_await std::move(read);
            } catch (...) {
                // Without the current rows nothing is known to be superfluous.
                allExceptions.push_back(std::current_exception());
            }
        } else {
            expected = parameter.ExpectedBlobsInFileSystem;
        }
        if (expected) {
            const std::vector<std::exception_ptr> removeErrors =
                RemoveSuperfluousBlobs(SuperfluousBlobs(allLocalBlobs, *expected, runStarted));
            allExceptions.insert(allExceptions.end(), removeErrors.begin(), removeErrors.end());
        }
        Steps::ThrowIfAny(std::move(allExceptions));
        co_return parameter;
    }

private:
    using Steps = BlobStorage::Synchronization::BlobSynchronizationSteps;

    [[nodiscard]] QSet<QString> GetLocalBlobs() const { return Steps::LocalFileNames(_baseDirectory); }

    [[nodiscard]] QCoro::Task<std::vector<std::exception_ptr>> CheckBlobsToDownload(
        std::vector<BlobPtr>& blobsToDownload, const Parameter& parameter, QSet<QString>& alreadyExistingBlobsOnFileSystem,
        std::stop_token ct, ContentModel::Threading::ProgressSink progress) const
    {
        return Steps::CheckBlobsToDownload<T>(parameter.BlobsToUpdate, parameter.BlobCount,
                                              alreadyExistingBlobsOnFileSystem, blobsToDownload, _blobHashFunction,
                                              _baseDirectory, std::move(ct), std::move(progress));
    }

    // A transferer from the source of the given one into the staging folder, emptied of what an
    // interrupted run may have left there.
    [[nodiscard]] BlobStorage::Transfer::BlobTransfererPtr<T> PrepareStaging() const
    {
        const QString staging = StagingDirectory();
        QDir(staging).removeRecursively();
        if (!QDir().mkpath(staging))
            throw Common::System::IOException(
                QStringLiteral("Could not create the folder '%1' for blob downloads.").arg(staging));
        qint64 bufferSize = BlobStorage::Sinks::FileSystemBlobSink<>::DefaultBufferSize;
        if (const auto* folderSink = dynamic_cast<const BlobStorage::Sinks::FileSystemBlobSink<>*>(
                _blobTransferer->Sink().get()))
            bufferSize = folderSink->BufferSize();
        return std::make_shared<BlobStorage::Transfer::BlobTransferer<T>>(
            _blobTransferer->Source(), std::make_shared<BlobStorage::Sinks::FileSystemBlobSink<T>>(staging, bufferSize));
    }

    QCoro::Task<std::vector<std::exception_ptr>> CreateDownloadBlobTask(
        std::vector<BlobPtr> blobs, BlobStorage::Transfer::BlobTransfererPtr<T> stagingTransferer, std::stop_token ct)
    {
        const BlobStorage::Hashing::IBlobHashFunctionPtr hashFunction = _blobHashFunction;
        const QString baseDirectory = _baseDirectory;
        const QString staging = StagingDirectory();
        std::vector<std::exception_ptr> errors;
        for (auto& blob : blobs) {
            Common::Threading::ThrowIfCancellationRequested(ct);
            const QString fileName = BlobStorage::Models::BlobIdText(blob->GetId());
            const QString stagedPath = Steps::FilePath(staging, fileName);
            std::exception_ptr failure;
            try {
                co_await stagingTransferer->Transfer(blob, ct);
                auto check = Steps::IsChecksumCorrect(*hashFunction, blob->GetChecksum(), stagedPath);
                const auto [matches, computed] = co_await std::move(check);
                if (matches) {
                    detail::ReplaceFile(stagedPath, Steps::FilePath(baseDirectory, fileName));
                } else {
                    // The file the blob had stays; the next run tries again.
                    QFile::remove(stagedPath);
                    errors.push_back(Steps::ChecksumMismatch(computed, blob->GetChecksum(), blob->ToString()));
                }
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                QFile::remove(stagedPath);
                Steps::CollectUnlessCancelled(std::move(failure), ct, errors);
            }
        }
        co_return errors;
    }

    // The files listed at the start that no expected blob claims and that nobody wrote since.
    [[nodiscard]] QList<QString> SuperfluousBlobs(const QSet<QString>& localFiles, const std::vector<BlobPtr>& expected,
                                                  const QDateTime& runStarted) const
    {
        QSet<QString> expectedNames;
        for (const BlobPtr& blob : expected)
            expectedNames.insert(BlobStorage::Models::BlobIdText(blob->GetId()));
        const QDateTime writtenDuringRun = runStarted.addMSecs(-ModificationTimeToleranceMs);
        QList<QString> superfluous;
        for (const QString& name : localFiles) {
            if (expectedNames.contains(name))
                continue;
            const QFileInfo info(Steps::FilePath(_baseDirectory, name));
            if (info.exists() && info.lastModified().toUTC() >= writtenDuringRun) {
                Common::Debugging::Logger::Debug(
                    QStringLiteral("Keeping blob file %1: it was written during the synchronisation").arg(name));
                continue;
            }
            superfluous.append(name);
        }
        return superfluous;
    }

    [[nodiscard]] std::vector<std::exception_ptr> RemoveSuperfluousBlobs(const QList<QString>& blobsToRemove) const
    {
        return Steps::RemoveFiles(_baseDirectory, blobsToRemove);
    }

    QString _baseDirectory;
    BlobStorage::Hashing::IBlobHashFunctionPtr _blobHashFunction;
    BlobStorage::Transfer::BlobTransfererPtr<T> _blobTransferer;
    int _concurrency;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices
