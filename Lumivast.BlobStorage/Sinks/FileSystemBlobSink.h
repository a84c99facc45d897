#pragma once

#include "Lumivast.BlobStorage/Models/BlobIdText.h"
#include "Lumivast.BlobStorage/Sinks/IBlobSink.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QString>

namespace Lumivast::BlobStorage::Sinks {

template <typename... TKey>
class FileSystemBlobSink;

//! What every folder sink shares, whatever its blob id type: the folder and the size of the
//! blocks in which bytes are copied.
template <>
class FileSystemBlobSink<>
{
public:
    static constexpr qint64 DefaultBufferSize = 4096;

    virtual ~FileSystemBlobSink() = default;

    [[nodiscard]] const QString& BlobDirectory() const noexcept { return _blobDirectory; }
    [[nodiscard]] qint64 BufferSize() const noexcept { return _bufferSize; }
    //! The path of the file of that name in the folder.
    [[nodiscard]] QString FilePath(const QString& fileName) const;

protected:
    FileSystemBlobSink(QString blobDirectory, qint64 bufferSize);

    //! Copies `input` into the file at `path` (created or truncated) in blocks of BufferSize on a
    //! worker thread, checking `ct` before each block; the file is closed at the end, also on a
    //! failure, and what was written of it stays.
    [[nodiscard]] QCoro::Task<> CopyToFile(QIODevice& input, QString path, std::stop_token ct) const;

private:
    QString _blobDirectory;
    qint64 _bufferSize;
};

//! Writes a blob into its file in a folder: the file named by the text form of the blob's id,
//! replaced when it exists. Safe for concurrent use on different blobs.
template <typename TKey>
class FileSystemBlobSink<TKey> : public FileSystemBlobSink<>, public IBlobSink<TKey>
{
public:
    using typename IBlobSink<TKey>::BlobPtr;

    //! Throws ArgumentOutOfRangeException ("bufferSize") for a size below 1.
    explicit FileSystemBlobSink(QString blobDirectory, qint64 bufferSize = DefaultBufferSize)
        : FileSystemBlobSink<>(std::move(blobDirectory), bufferSize)
    {
    }

    [[nodiscard]] QCoro::Task<> StoreFromSource(BlobPtr blob, Sources::IBlobSourcePtr<TKey> source,
                                                std::stop_token ct = {}) override
    {
        std::unique_ptr<QIODevice> input = co_await source->LoadAsStream(blob, ct);
        co_await StoreFromStream(std::move(blob), std::move(input), std::move(ct));
    }

    //! Cancellation ends the copy with OperationCanceledException. The file is closed first,
    //! then the input stream, also on a failure.
    [[nodiscard]] QCoro::Task<> StoreFromStream(BlobPtr blob, std::unique_ptr<QIODevice> input,
                                                std::stop_token ct = {}) override
    {
        if (!input)
            throw Common::System::ArgumentNullException(QStringLiteral("input"));
        const QString path = FilePath(Models::BlobIdText(blob->GetId()));
        co_await CopyToFile(*input, path, std::move(ct));
    }
};

} // namespace Lumivast::BlobStorage::Sinks
