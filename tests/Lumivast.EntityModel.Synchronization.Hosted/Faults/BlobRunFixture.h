#pragma once

// The fault runs with photos: files in the engine's blob folder with their rows, taken on this
// device or added on the server, and what the checks need to see of both sides.

#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Faults/FaultRunFixture.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/BlobUploadIdentity.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobService.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobTransferSupport.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <set>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {

//! Every request for a blob's file, as a fault rule's path.
inline const QString BlobFileRequests = QStringLiteral("api/blobs/raw/*");

//! The deletion of a blob row on the server: the entity step sends a type's deletions before its
//! new rows, so the upload preparation lies behind and the new blob rows are still to be read.
[[nodiscard]] inline bool BlobRowDeletion(const ReferenceServer::RequestRecord& request)
{
    return request.Method == u"DELETE" && request.RelativePath().startsWith(EngineTestDefinitions::BlobPath + u'/');
}

//! A blob file's transfer: the entity step is over, the blob step under way.
[[nodiscard]] inline bool BlobFileTransfer(const ReferenceServer::RequestRecord& request)
{
    return request.RelativePath().startsWith(BlobFileRequests.chopped(1));
}

class BlobRunFixture : public FaultRunFixture
{
protected:
    static inline const QByteArray PhotoBytes = QByteArrayLiteral("a photo taken on the device");
    static inline const QByteArray ServerBytes = QByteArrayLiteral("a file added on the server");

    [[nodiscard]] QString BlobFile(const QUuid& id) const
    {
        return QDir(Root.path()).filePath(QStringLiteral("blobs/") + id.toString(QUuid::WithoutBraces));
    }

    //! As the application stores a photo: the file in the blob folder, then its row.
    QCoro::Task<> SavePhoto(QUuid id)
    {
        QFile file(BlobFile(id));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PhotoBytes);
        file.close();
        QCoro::Task<> saved = Engine->BlobService()->Save(id, Services::BlobServices::Testing::Crc(PhotoBytes),
                                                          QStringLiteral("image/jpeg"), PhotoBytes.size());
        co_await std::move(saved);
    }

    QUuid TakePhoto(QUuid id = QUuid::createUuid())
    {
        Lumivast::Testing::WaitFor(SavePhoto(id));
        return id;
    }

    //! As the application deletes a photo: its row through the sync-state repository, then the file.
    QCoro::Task<> DeletePhoto(QUuid id)
    {
        const auto repository = UserConnection()->SyncStateEntityManager()->RepositoryFor<Models::Database::Blob::Blob>();
        QCoro::Task<std::shared_ptr<Models::Database::Blob::Blob>> fetched =
            repository->FetchOne(Common::Linq::Expressions::Col(&Models::Database::Blob::Blob::Id) == id);
        const auto row = co_await std::move(fetched);
        EXPECT_NE(row, nullptr);
        if (row) {
            QCoro::Task<bool> deleted = repository->Delete(row);
            EXPECT_TRUE(co_await std::move(deleted));
        }
        EXPECT_TRUE(QFile::remove(BlobFile(id)));
    }

    QUuid AddServerFile(QUuid id = QUuid::createUuid())
    {
        const QString text = id.toString(QUuid::WithoutBraces);
        Server.PutRow(EngineTestDefinitions::BlobPath, QJsonObject{{"Id", text},
                                                                   {"mimetype", "image/png"},
                                                                   {"checkSum", Services::BlobServices::Testing::Crc(ServerBytes)},
                                                                   {"size", ServerBytes.size()}});
        Server.PutBlob(text, ServerBytes);
        return id;
    }

    [[nodiscard]] std::optional<QByteArray> LocalFile(const QUuid& id) const
    {
        QFile file(BlobFile(id));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    [[nodiscard]] std::optional<QByteArray> FileOnServer(const QUuid& id) const
    {
        return Server.Blob(id.toString(QUuid::WithoutBraces));
    }

    //! Every local blob row, whatever its state, by id.
    [[nodiscard]] std::map<QUuid, QString> LocalBlobRows()
    {
        std::map<QUuid, QString> rows;
        for (const auto& row : Lumivast::Testing::WaitFor(UserConnection()->Connection()->QueryAsync<Models::Database::Blob::Blob>(
                 QStringLiteral("select * from \"Blob\""))))
            rows[row->Id] = row->SyncStatus;
        return rows;
    }

    [[nodiscard]] std::set<QUuid> LocalBlobIds()
    {
        std::set<QUuid> ids;
        for (const auto& [id, status] : LocalBlobRows())
            ids.insert(id);
        return ids;
    }

    //! The server's live blob rows.
    [[nodiscard]] std::set<QUuid> ServerBlobIds() const
    {
        std::set<QUuid> ids;
        for (const QJsonObject& row : Server.Rows(EngineTestDefinitions::BlobPath))
            if (row.value(QStringLiteral("deleted_at")).isNull())
                ids.insert(QUuid(row.value(QStringLiteral("Id")).toString()));
        return ids;
    }

    //! The blob ids of the pending uploads, one entry per record.
    [[nodiscard]] std::multiset<QUuid> QueuedUploads()
    {
        std::multiset<QUuid> ids;
        for (const auto& record :
             Lumivast::Testing::WaitFor(UserConnection()->Connection()->QueryAsync<Models::Database::Blob::BlobUploadIdentity>(
                 QStringLiteral("select * from \"BlobUploadIdentity\""))))
            ids.insert(record->BlobId);
        return ids;
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing
