/*
 * Copies a stream into a file of the sink's folder. The typed sink builds the path with FilePath
 * from the blob's id text and awaits CopyToFile, which runs the whole read and write loop as one
 * background job, so the input is read on that worker thread and must not be used elsewhere
 * meanwhile.
 */
#include "Lumivast.BlobStorage/Sinks/FileSystemBlobSink.h"

#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.Common/Util/detail/RunInBackground.h"

#include <QDir>
#include <QFile>

namespace Lumivast::BlobStorage::Sinks {

FileSystemBlobSink<>::FileSystemBlobSink(QString blobDirectory, qint64 bufferSize)
    : _blobDirectory(std::move(blobDirectory))
    , _bufferSize(bufferSize)
{
    // A block of 0 bytes would make the first read return 0, which the copy loop takes for the end
    // of the input.
    if (_bufferSize < 1)
        throw Common::System::ArgumentOutOfRangeException(QStringLiteral("bufferSize"));
}

QString FileSystemBlobSink<>::FilePath(const QString& fileName) const
{
    return QDir(_blobDirectory).filePath(fileName);
}

QCoro::Task<> FileSystemBlobSink<>::CopyToFile(QIODevice& input, QString path, std::stop_token ct) const
{
    // The input outlives the copy: the caller's frame holds it until this task has ended.
    auto copy = [input = &input, path, ct, bufferSize = _bufferSize] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Common::System::IOException(
                QStringLiteral("Could not open file '%1' for writing: %2").arg(path, file.errorString()));
        QByteArray buffer(bufferSize, Qt::Uninitialized);
        for (;;) {
            Common::Threading::ThrowIfCancellationRequested(ct);
            const qint64 read = input->read(buffer.data(), buffer.size());
            if (read < 0)
                throw Common::System::IOException(input->errorString());
            // With blocks of 4096, an input of 10000 bytes gives reads of 4096, 4096 and 1808,
            // then 0, which ends the loop.
            if (read == 0)
                break;
            if (file.write(buffer.constData(), read) != read)
                throw Common::System::IOException(
                    QStringLiteral("Could not write file '%1': %2").arg(path, file.errorString()));
        }
        // QFile buffers writes, so a full disk may show only here; the destructor's close could
        // not report it.
        if (!file.flush())
            throw Common::System::IOException(
                QStringLiteral("Could not write file '%1': %2").arg(path, file.errorString()));
    };
    auto task = Common::Util::detail::RunInBackground(std::move(copy));
    co_await std::move(task);
}

} // namespace Lumivast::BlobStorage::Sinks
