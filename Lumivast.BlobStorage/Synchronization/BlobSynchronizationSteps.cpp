/*
 * Carries the non-template steps of a synchronization run. The names from LocalFileNames shrink as
 * blobs claim them, and what is left goes to RemoveFiles, so a name wrongly listed there means a
 * deleted file. ChunkSize cuts the downloads, and IsChecksumCorrect serves both the check before
 * and the one after a download. Failures of single blobs travel as exception pointers until
 * ThrowIfAny raises them together.
 */
#include "Lumivast.BlobStorage/Synchronization/BlobSynchronizationSteps.h"

#include "Lumivast.Common/System/AggregateException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Lumivast::BlobStorage::Synchronization {

using Common::System::Exception;

QSet<QString> BlobSynchronizationSteps::LocalFileNames(const QString& directory)
{
    const QDir dir(directory);
    // QDir takes an empty path for the current directory, whose files would then be listed and
    // later removed as unclaimed.
    if (directory.isEmpty() || !dir.exists())
        throw Common::System::DirectoryNotFoundException(
            QStringLiteral("Could not find a part of the path '%1'.").arg(directory));
    // Hidden files are files of the folder too; only sub-folders are left out.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    return QSet<QString>(names.begin(), names.end());
}

qsizetype BlobSynchronizationSteps::ChunkSize(qsizetype count, int concurrency)
{
    // Widened before multiplying, so a large concurrency cannot overflow int. For 20 blobs and
    // concurrency 3 the divisor is min(9, 20) = 9 and the size 20 / 9 = 2, which SplitList turns
    // into 10 chunks; 5 blobs give size 1 and 5 chunks.
    const qint64 bufferCount = qint64(concurrency) * 3;
    const qint64 divisor = std::min<qint64>(bufferCount, count);
    if (divisor == 0)
        throw Common::System::DivideByZeroException(
            QStringLiteral("Attempted to divide by zero: a blob concurrency of 0 cannot cut %1 blobs into "
                           "chunks.").arg(count));
    return qsizetype(count / divisor);
}

QCoro::Task<std::pair<bool, QString>> BlobSynchronizationSteps::IsChecksumCorrect(
    Hashing::IBlobHashFunction& hashFunction, QString checksum, QString filePath)
{
    const QString computed = co_await hashFunction.ComputeHash(std::move(filePath));
    // Qt compares a null string equal to an empty one, so null is ruled out separately.
    co_return std::pair<bool, QString>(!checksum.isNull() && computed == checksum, computed);
}

std::vector<std::exception_ptr> BlobSynchronizationSteps::RemoveFiles(const QString& directory,
                                                                      const QList<QString>& names)
{
    std::vector<std::exception_ptr> errors;
    for (const QString& name : names) {
        const QString path = FilePath(directory, name);
        QFile file(path);
        // A failed removal counts only if the path still exists afterwards.
        if (file.remove() || !QFileInfo::exists(path))
            continue;
        errors.push_back(std::make_exception_ptr(Common::System::IOException(
            QStringLiteral("Could not delete file '%1': %2").arg(path, file.errorString()))));
    }
    return errors;
}

std::exception_ptr BlobSynchronizationSteps::ChecksumMismatch(const QString& computed, const QString& expected,
                                                              const QString& blobText)
{
    return std::make_exception_ptr(
        Exception(QStringLiteral("Local computed checksum %1 does not match the original checksum %2 of %3")
                      .arg(computed, expected, blobText)));
}

void BlobSynchronizationSteps::CollectUnlessCancelled(std::exception_ptr failure, const std::stop_token& ct,
                                                      std::vector<std::exception_ptr>& errors)
{
    try {
        // Rethrowing is the way to learn the type behind the pointer, which must not be null.
        std::rethrow_exception(failure);
    } catch (const Common::System::OperationCanceledException&) {
        // A cancellation that did not come from this token counts as an ordinary failure of the
        // one blob, so the others go on.
        if (ct.stop_requested())
            throw;
        errors.push_back(std::move(failure));
    } catch (...) {
        errors.push_back(std::move(failure));
    }
}

void BlobSynchronizationSteps::ThrowIfAny(std::vector<std::exception_ptr> errors)
{
    if (!errors.empty())
        throw Common::System::AggregateException(AggregateMessage, std::move(errors));
}

QString BlobSynchronizationSteps::FilePath(const QString& directory, const QString& fileName)
{
    return QDir(directory).filePath(fileName);
}

} // namespace Lumivast::BlobStorage::Synchronization
