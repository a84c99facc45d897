/*
 * Reads rows of the Mould test record from JSON and checks how a deletion time turns into the sync
 * status, which keys a row must have and which fields stay out of the written JSON. RowJson builds
 * a row from a fixed body plus one optional fragment, so that a test varies the deletion part
 * alone. The last test uses a converter set up with its own status words and an additional
 * deletion key.
 */
#include "Lumivast.EntityModel.Synchronization/Json/SyncStateConverter.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Json {

using Common::Serializing::Json::JsonConverter;
using Tests::Mould;

namespace {

// Puts the fragment in as raw JSON members behind a comma, so one argument can carry several keys.
// Passing nullptr leaves the deletion key out altogether, which is not the same as a null value.
QJsonObject RowJson(const char* deletion)
{
    QByteArray text = R"({"Id":"6f1c2c3e-0b7a-4d3e-9c1a-2b3c4d5e6f70","version":7,"created_at":"2024-05-01T10:00:00Z",)"
                      R"("updated_at":"2024-05-02T10:00:00Z","name":"M1")";
    if (deletion)
        text += QByteArray(",") + deletion;
    text += "}";
    return QJsonDocument::fromJson(text).object();
}

} // namespace

TEST(SyncStateConverterTest, ARowIsDeletedWhenItCarriesADeletionTime)
{
    struct Case
    {
        const char* name;
        const char* deletion;
        const char* status;
    };
    // In the third case "deleted_at" is present but null while "DeletedAt" holds a time: the null
    // must not hide the time, so the row is still deleted.
    const Case cases[] = {
        {"deletion time under its own key", R"("deleted_at":"2024-05-03T10:00:00Z")", "delete"},
        {"null deletion time", R"("deleted_at":null)", "ok"},
        {"deletion time under the other spelling", R"("deleted_at":null,"DeletedAt":"2024-05-03T10:00:00Z")", "delete"},
    };
    for (const Case& c : cases) {
        const auto row = JsonConverter::FromJson<Mould>(RowJson(c.deletion));
        EXPECT_EQ(row.SyncStatus, QString::fromLatin1(c.status)) << c.name;
        EXPECT_EQ(row.Version, 7) << c.name;
    }
    const auto deleted = JsonConverter::FromJson<Mould>(RowJson(R"("deleted_at":"2024-05-03T10:00:00Z")"));
    ASSERT_TRUE(deleted.DeletedAt.has_value());
}

TEST(SyncStateConverterTest, RequiredKeysAndStatesThatNeverTravel)
{
    // "deleted_at" must be present, even when null.
    EXPECT_THROW((void)JsonConverter::FromJson<Mould>(RowJson(nullptr)), Common::System::FormatException);
    QJsonObject noVersion = RowJson(R"("deleted_at":null)");
    // Takes one key from an otherwise valid row, so the exception can only be about the version.
    noVersion.remove(QStringLiteral("version"));
    EXPECT_THROW((void)JsonConverter::FromJson<Mould>(noVersion), Common::System::FormatException);

    // Status and error both hold values here, so their absence from the JSON means that they are
    // left out on purpose and not just because they were empty.
    auto row = Tests::MakeMould("M", "update");
    row->SyncError = QStringLiteral("boom");
    const QJsonObject written = JsonConverter::ToJson(*row);
    EXPECT_FALSE(written.contains(QStringLiteral("sync_status")));
    EXPECT_FALSE(written.contains(QStringLiteral("sync_error")));
    EXPECT_TRUE(written.contains(QStringLiteral("deleted_at")));
    EXPECT_TRUE(written.contains(QStringLiteral("Id")));
}

TEST(SyncStateConverterTest, AConfiguredConverterReadsRowsOfAnyType)
{
    const SyncStateConverter converter(QStringLiteral("fine"), QStringLiteral("gone"), QStringLiteral("removed"));
    // The value 1 is not a date, yet the row counts as gone: something other than null under the
    // configured key is enough.
    EXPECT_EQ(converter.ReadJson<Mould>(RowJson(R"("deleted_at":null,"removed":1)"))->SyncStatus, QStringLiteral("gone"));
    EXPECT_EQ(converter.ReadJson<Mould>(RowJson(R"("deleted_at":null)"))->SyncStatus, QStringLiteral("fine"));
    EXPECT_TRUE(SyncStateConverter::CanConvert<Mould>());
    EXPECT_FALSE(SyncStateConverter::CanConvert<int>());
    EXPECT_THROW(converter.WriteJson(), Common::System::NotImplementedException);
    EXPECT_THROW(SyncStateConverter(QString(), QStringLiteral("d"), QStringLiteral("x")), Common::System::ArgumentNullException);
}

} // namespace Lumivast::EntityModel::Synchronization::Json
