/*
 * Stores records in a real SQLite database in a temporary folder and reads them back, to check
 * both the data and the shape of the tables. The first test drives the whole fixture table through
 * one shared database, comparing JSON before and after and then asking SQLite about columns, key
 * and indexes. The other two look closer at single records: the exact column list of Mould, and
 * the difference between null, empty and zero. Each test opens its own folder, and WaitFor blocks
 * until an asynchronous call has finished, so the steps run in the order written.
 */
#include "tests/Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/RecordFixtures.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Core::Tests::AllRecordFixtures;

namespace {

QStringList Columns(const std::shared_ptr<Lumivast::Common::Sqlite::Database::SQLiteAsyncConnectionExt>& connection,
                    const QString& table)
{
    return WaitFor(connection->ExecuteScalarAsync<QString>(
                       QStringLiteral("select group_concat(name, ',') from (select name from pragma_table_info(?) order by cid)"),
                       {table}))
        .split(QLatin1Char(','));
}

// The database keeps a point in time as its ticks, not its kind, so a time read back writes no
// zone letter; the instant is the same.
QJsonObject WithoutZones(QJsonObject json)
{
    // Turns 2024-05-01T10:00:00.0000000Z into the same text without the Z. It has to be applied to
    // both sides of a comparison. A null under one of these keys would become an empty text,
    // because toString gives an empty text for anything that is not a string.
    for (const char* key : {"created_at", "updated_at", "manufacturing_date"}) {
        const QString name = QString::fromUtf8(key);
        if (json.contains(name))
            json.insert(name, json.value(name).toString().remove(QLatin1Char('Z')));
    }
    return json;
}

} // namespace

TEST(RecordTableTest, EveryRecordSurvivesTheDatabaseUnchanged)
{
    // Declared before the connection, so it is destroyed after this function has let go of its
    // connection.
    Lumivast::Testing::TemporaryDatabaseFolder folder;
    const auto connection = folder.Open();
    for (const auto& fixture : AllRecordFixtures()) {
        SCOPED_TRACE(fixture.FullName.toStdString());
        const QJsonObject server = fixture.Object();
        const QJsonObject loaded = fixture.StoreAndLoad(connection, server);
        EXPECT_EQ(WithoutZones(loaded), WithoutZones(server)) << QJsonDocument(loaded).toJson(QJsonDocument::Compact).toStdString();

        // One table per record, named after its class, with the row state stored beside the data,
        // Id as primary key and no index of its own.
        const QString table = fixture.FullName.section(QLatin1Char('.'), -1);
        const QStringList columns = Columns(connection, table);
        EXPECT_EQ(columns.first(), QStringLiteral("Id"));
        EXPECT_TRUE(columns.contains(QStringLiteral("SyncStatus")) && columns.contains(QStringLiteral("SyncError")));
        // pk is the column's position within the primary key, counted from 1, and 0 for a column
        // outside it.
        EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<int>(
                      QStringLiteral("select pk from pragma_table_info(?) where name = 'Id'"), {table})),
                  1);
        // SQLite lists the index it makes for a primary key with a null sql, so the condition
        // leaves that one out and counts only indexes created by a statement.
        EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<int>(
                      QStringLiteral("select count(*) from sqlite_master where type = 'index' and tbl_name = ? "
                                     "and sql is not null"),
                      {table})),
                  0);
    }
}

TEST(RecordTableTest, TheMouldTableHasAColumnPerProperty)
{
    Lumivast::Testing::TemporaryDatabaseFolder folder;
    const auto connection = folder.Open();
    WaitFor(connection->CreateTableAsync<Mould>());
    // The order counts as well as the names: the seven columns found in every record come first,
    // then Mould's own. Names follow the members, not the JSON keys, so mat_charge_no is stored as
    // MatChargeNr. A new member of Mould needs its entry here at the matching place.
    const QStringList expected = {
        QStringLiteral("Id"), QStringLiteral("Version"), QStringLiteral("SyncStatus"), QStringLiteral("SyncError"),
        QStringLiteral("CreatedAt"), QStringLiteral("UpdatedAt"), QStringLiteral("DeletedAt"),
        QStringLiteral("OstrelId"), QStringLiteral("CustomerId"), QStringLiteral("Name"), QStringLiteral("Material"),
        QStringLiteral("MatChargeNr"), QStringLiteral("Order"), QStringLiteral("ManufacturingDate"),
        QStringLiteral("NominalCastingWidthMin"), QStringLiteral("NominalCastingWidthMax"),
        QStringLiteral("DimensionsHeight"), QStringLiteral("DimensionsWidth"), QStringLiteral("DimensionsDepth"),
        QStringLiteral("Coating"), QStringLiteral("Taper"), QStringLiteral("ProjectDwg"), QStringLiteral("CustomerDwg"),
        QStringLiteral("Weight"), QStringLiteral("RemachiningAllowance"), QStringLiteral("HasSensor"),
        QStringLiteral("SparepartListId"), QStringLiteral("ServiceGroupId"), QStringLiteral("Secret"),
        QStringLiteral("Status")};
    EXPECT_EQ(Columns(connection, QStringLiteral("Mould")), expected);
}

TEST(RecordTableTest, NoneAndEmptyTextStayApartAndOptionalValuesSurvive)
{
    Lumivast::Testing::TemporaryDatabaseFolder folder;
    const auto connection = folder.Open();
    WaitFor(connection->CreateTablesAsync<Mould, LayerResult>());

    auto mould = std::make_shared<Mould>();
    mould->Id = QUuid::createUuid();
    // Material is set to null and Coating to empty, so the two kinds of missing text sit side by
    // side in one row.
    mould->Material = QString();
    mould->Coating = QStringLiteral("");
    mould->SyncStatus = QStringLiteral("insert");
    mould->SyncError = QStringLiteral("HTTP 500");
    WaitFor(connection->InsertAsync(mould));
    const auto storedMould = WaitFor(connection->Table<Mould>().ToListAsync()).front();
    EXPECT_TRUE(storedMould->Material.isNull());
    EXPECT_TRUE(storedMould->Status.isNull());
    EXPECT_FALSE(storedMould->Coating.isNull());
    EXPECT_TRUE(storedMould->Coating.isEmpty());
    EXPECT_EQ(storedMould->SyncStatus, QStringLiteral("insert"));
    EXPECT_EQ(storedMould->SyncError, QStringLiteral("HTTP 500"));
    EXPECT_FALSE(storedMould->SparepartListId);
    // Asks the database itself, because reading the record back could not show whether the
    // difference is kept in the stored row.
    EXPECT_EQ(WaitFor(connection->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from Mould where Material is null "
                                                                         "and Coating = ''"))),
              1);

    auto layer = std::make_shared<LayerResult>();
    layer->Id = QUuid::createUuid();
    // Zero is a real value here and must come back as zero, while ValueLeft0, which was never set,
    // must still read as unset.
    layer->ValueLeft1 = 0.0;
    layer->DropdownLeftId = QUuid::createUuid();
    WaitFor(connection->InsertAsync(layer));
    const auto storedLayer = WaitFor(connection->Table<LayerResult>().ToListAsync()).front();
    EXPECT_FALSE(storedLayer->ValueLeft0);
    EXPECT_EQ(storedLayer->ValueLeft1, 0.0);
    EXPECT_EQ(storedLayer->DropdownLeftId, layer->DropdownLeftId);
    EXPECT_FALSE(storedLayer->DropdownRightId);
}
