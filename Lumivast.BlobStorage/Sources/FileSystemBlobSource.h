#pragma once

#include "Lumivast.BlobStorage/Models/BlobIdText.h"
#include "Lumivast.BlobStorage/Sources/IBlobSource.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QDir>
#include <QFile>

namespace Lumivast::BlobStorage::Sources {

//! Reads a blob from its file in a folder: the file named by the text form of the blob's id.
template <typename TKey>
class FileSystemBlobSource : public IBlobSource<TKey>
{
public:
    using typename IBlobSource<TKey>::BlobPtr;

    explicit FileSystemBlobSource(QString blobDirectory)
        : _blobDirectory(std::move(blobDirectory))
    {
    }

    [[nodiscard]] const QString& BlobDirectory() const noexcept { return _blobDirectory; }

    //! The file opened for reading (others may read it meanwhile), at once; a missing file fails
    //! with FileNotFoundException, a file that cannot be opened with IOException.
    [[nodiscard]] QCoro::Task<std::unique_ptr<QIODevice>> LoadAsStream(BlobPtr blob,
                                                                       std::stop_token = {}) override
    {
        const QString path = QDir(_blobDirectory).filePath(Models::BlobIdText(blob->GetId()));
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly)) {
            if (!file->exists())
                throw Common::System::FileNotFoundException(
                    QStringLiteral("Could not find file '%1'.").arg(path));
            throw Common::System::IOException(
                QStringLiteral("Could not open file '%1': %2").arg(path, file->errorString()));
        }
        co_return file;
    }

private:
    QString _blobDirectory;
};

} // namespace Lumivast::BlobStorage::Sources
