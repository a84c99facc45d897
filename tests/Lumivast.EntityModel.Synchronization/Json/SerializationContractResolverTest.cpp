/*
 * Resolves a converter by record type and then reads the same JSON row twice through the resolver.
 * Between the two reads just the value of "deleted_at" changes, so a different status can come
 * from nothing else.
 */
#include "Lumivast.EntityModel.Synchronization/Json/SerializationContractResolver.h"

#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Json {

namespace {
// Stands for a type without sync fields; the resolver answers with a null pointer for it and does
// not throw.
struct Plain
{
    int Count = 0;
};
} // namespace

TEST(SerializationContractResolverTest, SynchronisedRowsGetTheirStatusFromTheDeletionTime)
{
    const SerializationContractResolver resolver;
    EXPECT_EQ(resolver.ResolveContractConverter<Plain>(), nullptr);
    // Stops the test on null, because the next check dereferences the pointer.
    ASSERT_NE(resolver.ResolveContractConverter<Tests::Mould>(), nullptr);
    EXPECT_EQ(resolver.ResolveContractConverter<Tests::Mould>()->DeletedStatusIdentifier(), QStringLiteral("delete"));

    QJsonObject json{{"Id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"version", 4},
                     {"created_at", "2024-05-01T10:00:00Z"}, {"updated_at", "2024-05-01T10:00:00Z"},
                     {"deleted_at", QJsonValue::Null}, {"name", "A"}};
    EXPECT_EQ(resolver.Read<Tests::Mould>(json)->SyncStatus, QStringLiteral("ok"));
    json["deleted_at"] = "2024-05-02T10:00:00Z";
    EXPECT_EQ(resolver.Read<Tests::Mould>(json)->SyncStatus, QStringLiteral("delete"));
}

} // namespace Lumivast::EntityModel::Synchronization::Json
