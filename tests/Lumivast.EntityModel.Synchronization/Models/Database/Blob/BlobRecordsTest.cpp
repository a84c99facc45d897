/*
 * Checks the Blob and BlobUploadIdentity records in two forms, as JSON and as rows of a SQLite
 * table. The JSON test reads a complete blob, writes it back and then reads one without the keys
 * that describe its file. The table test stores a blob, builds an upload record from its id and
 * inserts that record twice, so the key of the queue table is put to the test as well.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/BlobUploadIdentity.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Models::Database::Blob {
namespace {

using Common::Serializing::Json::JsonConverter;
using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;

// Text that does not parse gives an empty object here, so a typing error in a test row shows up as
// missing keys.
QJsonObject Json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

TEST(BlobRecordsTest, ABlobTravelsWithItsOwnKeysWhichAreOptionalOnRead)
{
    const auto full = JsonConverter::FromJson<Blob>(Json(
        R"({"Id":"6f1c2c3e-0b7a-4d3e-9c1a-2b3c4d5e6f70","version":3,"created_at":"2024-05-01T10:00:00Z",)"
        R"("updated_at":"2024-05-02T10:00:00Z","deleted_at":null,"mimetype":"image/jpeg","checkSum":"cbf43926","size":9})"));
    EXPECT_EQ(full.Mimetype, QStringLiteral("image/jpeg"));
    EXPECT_EQ(full.GetChecksum(), QStringLiteral("cbf43926"));
    EXPECT_EQ(full.Size, 9);
    EXPECT_EQ(full.GetId(), QUuid(QStringLiteral("6f1c2c3e-0b7a-4d3e-9c1a-2b3c4d5e6f70")));
    // The JSON has no status of its own; "ok" follows from "deleted_at" being null.
    EXPECT_EQ(full.SyncStatus, QStringLiteral("ok"));

    const QJsonObject written = JsonConverter::ToJson(full);
    // The key keeps its capital S in both directions; the reader and the writer have to agree on
    // that spelling.
    EXPECT_EQ(written.value(QStringLiteral("checkSum")).toString(), QStringLiteral("cbf43926"));
    EXPECT_EQ(written.value(QStringLiteral("mimetype")).toString(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(written.value(QStringLiteral("size")).toInteger(), 9);
    // The status is worked out again on each read, so it is not written.
    EXPECT_FALSE(written.contains(QStringLiteral("SyncStatus")));

    // The same row without "mimetype", "checkSum" and "size": reading succeeds, the checksum stays
    // null and the size 0. The five keys that remain belong to the sync state.
    const auto bare = JsonConverter::FromJson<Blob>(
        Json(R"({"Id":"6f1c2c3e-0b7a-4d3e-9c1a-2b3c4d5e6f70","version":3,"created_at":"2024-05-01T10:00:00Z",)"
             R"("updated_at":"2024-05-02T10:00:00Z","deleted_at":null})"));
    EXPECT_TRUE(bare.Checksum.isNull());
    EXPECT_EQ(bare.Size, 0);
    // Both contracts give the row's text form.
    const BlobStorage::Models::IBlob<QUuid>& asBlob = bare;
    EXPECT_EQ(asBlob.ToString(),
              QStringLiteral("Lumivast.EntityModel.Synchronization.Models.Database.Blob.Blob(Id=6f1c2c3e-0b7a-4d3e-9c1a-"
                             "2b3c4d5e6f70, Version=3, SyncStatus=ok)"));
}

TEST(BlobRecordsTest, TablesAreNamedAfterTheRecordsAndKeyedById)
{
    Lumivast::Testing::TemporaryDatabaseFolder folder;
    const auto connection = folder.Open();
    // Both tables must exist before the first insert below.
    WaitFor(connection->CreateTablesAsync<Blob, BlobUploadIdentity>());

    auto blob = std::make_shared<Blob>();
    blob->Id = QUuid::createUuid();
    blob->Checksum = QStringLiteral("0000000a");
    // 1LL << 40 is 1,099,511,627,776 and does not fit into 32 bits, so a column or conversion that
    // cuts the size down would show in the value read back.
    blob->Size = 1LL << 40;
    WaitFor(connection->InsertAsync(blob));
    const auto blobs = WaitFor(connection->Table<Blob>().ToListAsync());
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_EQ(blobs.front()->Checksum, QStringLiteral("0000000a"));
    EXPECT_EQ(blobs.front()->Size, 1LL << 40);
    // The type was never set, and it comes back as null and not as an empty string.
    EXPECT_TRUE(blobs.front()->Mimetype.isNull());

    // Built from the id alone: the version is 0, and status and deletion time stay unset until
    // something assigns them.
    const BlobUploadIdentity record(blob->Id);
    EXPECT_EQ(record.Id, blob->Id) << "a blob's record carries the blob's id";
    EXPECT_EQ(record.Version, 0);
    EXPECT_TRUE(record.SyncStatus.isNull());
    EXPECT_FALSE(record.DeletedAt);
    WaitFor(connection->InsertAsync(std::make_shared<BlobUploadIdentity>(record)));
    // The primary key keeps a blob queued once.
    EXPECT_TRUE(WaitForFailure(connection->InsertAsync(std::make_shared<BlobUploadIdentity>(record))));
    // In the table the id's column is called BlobId, and it is matched by the text form without
    // braces. The count is still 1 after the failed second insert.
    EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<int>(
                  QStringLiteral("select count(*) from BlobUploadIdentity where BlobId = ?"),
                  {blob->Id.toString(QUuid::WithoutBraces)})),
              1);
    // Without an argument the id is the null UUID; no random one is created.
    EXPECT_TRUE(BlobUploadIdentity().Id.isNull());
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Models::Database::Blob
