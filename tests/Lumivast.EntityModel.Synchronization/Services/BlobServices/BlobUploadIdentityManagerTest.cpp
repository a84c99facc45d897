#include "tests/Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobDatabaseFixture.h"

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobUploadIdentityManager.h"

#include <gtest/gtest.h>

#include <map>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing {
namespace {

using Lumivast::Testing::Holds;
using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;
using Models::Database::Blob::BlobUploadIdentity;

class BlobUploadIdentityManagerTest : public ::testing::Test
{
protected:
    std::map<QUuid, int> RecordsPerBlob()
    {
        std::map<QUuid, int> counts;
        for (const auto& record : WaitFor(Manager.GetBlobUploadEntities()))
            ++counts[record->BlobId];
        return counts;
    }

    BlobDatabase Database;
    BlobUploadIdentityManager Manager{Database.Users};
};

TEST_F(BlobUploadIdentityManagerTest, QueuesEveryBlobInInsertOnceHoweverOftenItIsCalled)
{
    const auto first = Database.PutRow(QStringLiteral("insert"));
    const auto second = Database.PutRow(QStringLiteral("insert"));
    const auto uploaded = Database.PutRow(QStringLiteral("ok"));
    Database.PutRow(QStringLiteral("delete"));
    Database.PutRow(QStringLiteral("update"));

    WaitFor(Manager.CreateBlobUploadEntities());
    const auto records = WaitFor(Manager.GetBlobUploadEntities());
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records)
        EXPECT_EQ(record->Id, record->BlobId) << "a record carries its blob's id";
    EXPECT_EQ(RecordsPerBlob(), (std::map<QUuid, int>{{first->Id, 1}, {second->Id, 1}}));

    // Every run asks again while the rows are still in "insert"; a blob stays queued once, also
    // when it was queued on its own (as a save does).
    WaitFor(Manager.CreateBlobUploadEntities());
    WaitFor(Manager.CreateBlobUploadEntity(first->Id));
    WaitFor(Manager.CreateBlobUploadEntity(uploaded->Id));
    EXPECT_EQ(RecordsPerBlob(), (std::map<QUuid, int>{{first->Id, 1}, {second->Id, 1}, {uploaded->Id, 1}}));
}

TEST_F(BlobUploadIdentityManagerTest, DeletesByRecordByBlobAndAll)
{
    const auto first = Database.PutRow(QStringLiteral("insert"));
    const auto second = Database.PutRow(QStringLiteral("insert"));
    WaitFor(Manager.CreateBlobUploadEntities());
    // A database of an earlier version may hold a second record of a blob, with an id of its own.
    for (const auto& blob : {first, second}) {
        auto earlier = std::make_shared<BlobUploadIdentity>(blob->Id);
        earlier->Id = QUuid::createUuid();
        WaitFor(Database.Connection()->Connection()->InsertAsync(earlier));
    }

    // One record by its Id: the other record of the same blob stays.
    auto records = WaitFor(Manager.GetBlobUploadEntities());
    const auto ofFirst = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r->BlobId == first->Id; });
    WaitFor(Manager.DeleteBlobUploadEntity(*ofFirst));
    EXPECT_EQ(RecordsPerBlob(), (std::map<QUuid, int>{{first->Id, 1}, {second->Id, 2}}));

    // Every record of a blob, by its id or by the row.
    WaitFor(Manager.DeleteBlobUploadEntityByBlobId(second->Id));
    EXPECT_EQ(RecordsPerBlob(), (std::map<QUuid, int>{{first->Id, 1}}));
    WaitFor(Manager.DeleteBlobUploadEntityByBlob(first));
    EXPECT_TRUE(RecordsPerBlob().empty());

    // Unknown ids and an empty table are no error.
    WaitFor(Manager.DeleteBlobUploadEntityByBlobId(QUuid::createUuid()));
    WaitFor(Manager.CreateBlobUploadEntities());
    WaitFor(Manager.DeleteBlobUploadEntities());
    EXPECT_TRUE(WaitFor(Manager.GetBlobUploadEntities()).empty());
    WaitFor(Manager.DeleteBlobUploadEntities());
}

TEST_F(BlobUploadIdentityManagerTest, WithoutASignedInUserEveryOperationFails)
{
    Database.Users->SignOut();
    EXPECT_TRUE(Holds<Common::System::InvalidOperationException>(WaitForFailure(Manager.CreateBlobUploadEntities())));
    EXPECT_TRUE(Holds<Common::System::InvalidOperationException>(WaitForFailure(Manager.GetBlobUploadEntities())));
    EXPECT_TRUE(Holds<Common::System::InvalidOperationException>(
        WaitForFailure(Manager.CreateBlobUploadEntity(QUuid::createUuid()))));
    EXPECT_TRUE(Holds<Common::System::InvalidOperationException>(
        WaitForFailure(Manager.DeleteBlobUploadEntityByBlobId(QUuid::createUuid()))));
    EXPECT_THROW(BlobUploadIdentityManager(nullptr), Common::System::ArgumentNullException);
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing
