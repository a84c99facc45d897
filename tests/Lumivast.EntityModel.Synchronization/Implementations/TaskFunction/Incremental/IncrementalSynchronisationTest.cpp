/*
 * Runs the incremental synchronization of one entity type between a local database and the
 * reference server, and checks both ends after each run. Outgoing workers send rows by their
 * SyncStatus and write the server's answer back. The incoming worker asks for changes after the
 * stored version and moves that version on only when every row was stored. HookedAdapter steps
 * into an upload to imitate an edit or an unusual reply at a precise moment. The remaining tests
 * look at the comparison used after an insert and at the order in which step builders place their
 * workers.
 */
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationWorkerException.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IncrementalEntityDownloadSynchronisationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IncrementalEntityUploadSynchronisationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/NoopEntitySynchronisationStepBuilder.h"
#include "tests/Lumivast.EntityModel.Synchronization/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental {

namespace {

using Lumivast::Testing::WaitFor;
using Lumivast::EntityModel::Synchronization::Testing::EngineFixture;
using Lumivast::EntityModel::Synchronization::Testing::Mould;
using Services::Synchronization::Remote::IEntityFetchedHandler;
using Services::Synchronization::Remote::IRemoteAdapter;

class IncrementalSynchronisationTest : public ::testing::Test, public EngineFixture
{
protected:
    // Flattens the recorded exceptions to their texts, for assertions and for the output of a
    // failed check.
    static QStringList Messages(const SynchronizationParameterPtr& run)
    {
        QStringList messages;
        for (const auto& error : run->Exceptions())
            messages << Common::System::ExceptionMessage(error);
        return messages;
    }
};

//! Delegates to the real adapter and runs a hook before an update's request is sent.
class HookedAdapter final : public IRemoteAdapter<Mould>
{
public:
    // beforeUpdate is called without a check, so it must hold a function, and an empty
    // std::function would throw. afterUpdate may be left out.
    HookedAdapter(std::shared_ptr<IRemoteAdapter<Mould>> inner, std::function<void(const EntityPtr&)> beforeUpdate,
                  std::function<void(const EntityPtr&)> afterUpdate = {})
        : _inner(std::move(inner))
        , _beforeUpdate(std::move(beforeUpdate))
        , _afterUpdate(std::move(afterUpdate))
    {
    }
    // The methods that only pass a call on return the inner task as it is. Update has to be a
    // coroutine, because it still has work to do once the reply is there.
    QCoro::Task<EntityPtr> Insert(EntityPtr e, std::stop_token ct) override { return _inner->Insert(e, ct); }
    QCoro::Task<EntityPtr> Update(EntityPtr e, std::stop_token ct) override
    {
        // A QCoro task starts running as soon as it is called, so the hook must come before the
        // inner call to be sure of preceding the request.
        _beforeUpdate(e);
        QCoro::Task<EntityPtr> sent = _inner->Update(e, ct);
        EntityPtr reply = co_await std::move(sent);
        // The hook gets the same object that is returned below, so what it changes in the reply is
        // seen by the upload worker.
        if (_afterUpdate)
            _afterUpdate(reply);
        co_return reply;
    }
    QCoro::Task<bool> Delete(EntityPtr e, std::stop_token ct) override { return _inner->Delete(e, ct); }
    QCoro::Task<qint64> FetchAllEntities(std::shared_ptr<IEntityFetchedHandler<Mould>> h, std::stop_token ct) override
    {
        return _inner->FetchAllEntities(h, ct);
    }
    QCoro::Task<qint64> FetchAllEntitiesAfterVersion(qint64 v, std::shared_ptr<IEntityFetchedHandler<Mould>> h,
                                                     std::stop_token ct) override
    {
        return _inner->FetchAllEntitiesAfterVersion(v, h, ct);
    }
    QCoro::Task<EntityPtr> FetchEntity(QUuid id, std::stop_token ct) override { return _inner->FetchEntity(id, ct); }

private:
    std::shared_ptr<IRemoteAdapter<Mould>> _inner;
    std::function<void(const EntityPtr&)> _beforeUpdate;
    std::function<void(const EntityPtr&)> _afterUpdate;
};

} // namespace

// One row for each kind of upload, in a run that goes both ways, so the download afterwards meets
// rows that were only just sent.
TEST_F(IncrementalSynchronisationTest, LocalChangesGoUpAsDeletePutPostAndComeBackAsOk)
{
    const auto changed = PutServerRow(QUuid::createUuid(), QStringLiteral("changed"));
    const auto removed = PutServerRow(QUuid::createUuid(), QStringLiteral("removed"));
    auto update = LocalCopy(changed, QStringLiteral("update"));
    update->Name = QStringLiteral("changed locally");
    StoreLocal(update);
    StoreLocal(LocalCopy(removed, QStringLiteral("delete")));
    auto insert = Tests::MakeMould(QStringLiteral("new locally"), QStringLiteral("insert"));
    StoreLocal(insert);
    // Empties the request log, so the first entry below belongs to this run.
    TakeRequests();

    const auto run = Synchronise(SynchronizationDirection::Both);
    EXPECT_TRUE(run->Success()) << Messages(run).join('\n').toStdString();
    const QString path = QLatin1Char('/') + Path + QLatin1Char('/');
    const QStringList requests = TakeRequests();
    // Only the first four requests are fixed: three uploads, then the first request of the
    // download. More may follow.
    ASSERT_GE(requests.size(), 4);
    EXPECT_EQ(requests.mid(0, 4),
              (QStringList{"DELETE " + path + removed["Id"].toString(), "PUT " + path + update->Id.toString(QUuid::WithoutBraces),
                           "POST /" + Path, "GET " + path + "sync"}));

    const auto updated = Local(update->Id);
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->SyncStatus, QStringLiteral("ok"));
    EXPECT_EQ(updated->Name, QStringLiteral("changed locally"));
    // The local row must carry the server's version, not the one it had before the upload.
    EXPECT_EQ(updated->Version, server.Row(Path, update->Id.toString(QUuid::WithoutBraces))->value("version").toInteger());
    const auto inserted = Local(insert->Id);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->SyncStatus, QStringLiteral("ok"));
    EXPECT_GT(inserted->Version, 1);
    // The row deleted here is gone; the download brought the server's deletion, which deletes nothing more.
    EXPECT_FALSE(Local(QUuid(removed["Id"].toString())));
    EXPECT_EQ(LocalCount(), 2);
    const auto statistic = run->Statistics()->DifferencesForType<Mould>();
    EXPECT_EQ(statistic->Inserted(), 1);
    EXPECT_EQ(statistic->Updated(), 1);
    // A lower bound, because the same deletion also comes back with the download and the test
    // leaves open whether it is counted again.
    EXPECT_GE(statistic->Deleted(), 1);
    // The stored version has caught up with the server, so the next run can ask for later changes
    // only.
    EXPECT_EQ(WaitFor(versions->GetCurrentMaxVersion<Mould>()), server.MaxVersion(Path));
}

TEST_F(IncrementalSynchronisationTest, TheDownloadSkipsLocalChangesAppliesDeletionsAndStoresTheVersion)
{
    // Three rows at two a page need a second page, so paging is covered as well.
    server.SetPageSize(2);
    const auto pending = PutServerRow(QUuid::createUuid(), QStringLiteral("server one"));
    const auto second = PutServerRow(QUuid::createUuid(), QStringLiteral("server two"));
    const auto third = PutServerRow(QUuid::createUuid(), QStringLiteral("server three"));
    // This edit has not been uploaded, and an incoming run will not upload it. The server's copy
    // of the row must therefore not replace it.
    auto local = LocalCopy(pending, QStringLiteral("update"));
    local->Name = QStringLiteral("edited here");
    StoreLocal(local);

    auto run = Synchronise(SynchronizationDirection::Incoming);
    EXPECT_TRUE(run->Success()) << Messages(run).join('\n').toStdString();
    EXPECT_EQ(Local(local->Id)->Name, QStringLiteral("edited here"));
    EXPECT_EQ(Local(local->Id)->SyncStatus, QStringLiteral("update"));
    ASSERT_TRUE(Local(QUuid(third["Id"].toString())));
    EXPECT_EQ(Local(QUuid(third["Id"].toString()))->Name, QStringLiteral("server three"));
    // Three rows arrive and two are counted, as the one with the pending edit is skipped.
    EXPECT_EQ(run->Statistics()->DifferencesForType<Mould>()->Downloaded(), 2);
    // Skipping a row is not a failure, so the version still moves past it. The next test but two
    // shows the opposite case.
    EXPECT_EQ(WaitFor(versions->GetCurrentMaxVersion<Mould>()), server.MaxVersion(Path));

    // Read before the deletion, because this is the version the first run stored and the one the
    // second run has to send.
    const qint64 before = server.MaxVersion(Path);
    ASSERT_TRUE(server.DeleteRow(Path, second["Id"].toString()));
    TakeRequests();
    run = Synchronise(SynchronizationDirection::Incoming);
    EXPECT_TRUE(run->Success());
    EXPECT_FALSE(Local(QUuid(second["Id"].toString())));
    EXPECT_EQ(run->Statistics()->DifferencesForType<Mould>()->Deleted(), 1);
    // The log entries give the query separately, which is needed to check the version sent.
    const auto requests = server.RequestLog();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().Query, QStringLiteral("version=%1").arg(before));
    EXPECT_EQ(WaitFor(versions->GetCurrentMaxVersion<Mould>()), server.MaxVersion(Path));
}

TEST_F(IncrementalSynchronisationTest, AFailedPostKeepsTheRowInInsertAndRecordsItsError)
{
    auto insert = Tests::MakeMould(QStringLiteral("refused"), QStringLiteral("insert"));
    StoreLocal(insert);
    ReferenceServer::FaultRule rule;
    // The rule is limited to POST on this path, so it meets the insert and nothing else.
    rule.Method = QStringLiteral("POST");
    rule.Path = Path;
    rule.Status = 422;
    server.Faults().Add(rule);
    TakeRequests();

    // An outgoing run keeps the download from touching the row after the refusal.
    const auto run = Synchronise(SynchronizationDirection::Outgoing);
    const QStringList messages = Messages(run);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("[EntityInsertWorker<Mould>] Could not Upload Change of ")));
    const auto stored = Local(insert->Id);
    // Staying in "insert" is what lets a later run send the row again. The error kept beside it
    // contains the HTTP status.
    EXPECT_EQ(stored->SyncStatus, QStringLiteral("insert"));
    EXPECT_TRUE(stored->SyncError.contains(QStringLiteral("422"))) << stored->SyncError.toStdString();
    for (const QString& request : TakeRequests())
        EXPECT_FALSE(request.startsWith(QStringLiteral("GET"))) << "an outgoing run downloads nothing";
}

// Covers the gap between reading a row for upload and storing the reply. Writing the reply back
// blindly would lose what was typed in between.
TEST_F(IncrementalSynchronisationTest, AnEditMadeWhileTheUploadIsUnderWaySurvives)
{
    const auto serverRow = PutServerRow(QUuid::createUuid(), QStringLiteral("server"));
    auto update = LocalCopy(serverRow, QStringLiteral("update"));
    update->Name = QStringLiteral("first edit");
    StoreLocal(update);
    auto connectionForApp = connection;
    // Registers the hooked adapter for Mould in place of the plain one. The lambda holds its own
    // copy of the connection pointer, and WaitFor makes sure the edit is stored before the request
    // leaves.
    registry->AddRemoteAdapter<Mould>(std::make_shared<HookedAdapter>(adapter, [connectionForApp](const auto& sent) {
        // The technician edits the row again after the upload read it.
        WaitFor(connectionForApp->ExecuteAsync(QStringLiteral("update Mould set Name = 'second edit' where Id = ?"),
                                               {sent->Id}));
    }));

    const auto run = Synchronise(SynchronizationDirection::Outgoing);
    EXPECT_TRUE(run->Success()) << Messages(run).join('\n').toStdString();
    const auto stored = Local(update->Id);
    // The server received "first edit" while the table already says "second edit". The name stays,
    // and so does the status "update", so that the second edit is sent by a later run.
    EXPECT_EQ(stored->Name, QStringLiteral("second edit"));
    EXPECT_EQ(stored->SyncStatus, QStringLiteral("update"));
    // Only the version is taken from the reply, so the next upload starts from the server's
    // current state.
    EXPECT_EQ(stored->Version, server.Row(Path, update->Id.toString(QUuid::WithoutBraces))->value("version").toInteger());
    EXPECT_EQ(server.Row(Path, update->Id.toString(QUuid::WithoutBraces))->value("name").toString(),
              QStringLiteral("first edit"));
}

// If the version moved on in spite of a failed row, later runs would ask only for newer changes
// and that row would stay missing.
TEST_F(IncrementalSynchronisationTest, RowsThatFailToStoreKeepTheVersionSoTheNextRunAsksAgain)
{
    PutServerRow(QUuid::createUuid(), QStringLiteral("first"));
    const auto poison = PutServerRow(QUuid::createUuid(), QStringLiteral("poison"));
    PutServerRow(QUuid::createUuid(), QStringLiteral("third"));
    // The trigger aborts the insert of this one name, which gives a storage failure for a single
    // row while its neighbours go in.
    WaitFor(connection->ExecuteAsync(QStringLiteral(
        "create trigger refuse before insert on Mould when new.Name = 'poison' begin select raise(abort, 'refused'); end")));

    auto run = Synchronise(SynchronizationDirection::Incoming);
    const QStringList messages = Messages(run);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Could not insert or update entity "))) << messages[0].toStdString();
    // The rows before and after the failing one are stored, so one bad row does not stop the page.
    EXPECT_EQ(LocalCount(), 2);
    // Nothing was stored before this run, so a version held back is still 0.
    EXPECT_EQ(WaitFor(versions->GetCurrentMaxVersion<Mould>()), 0);

    WaitFor(connection->ExecuteAsync(QStringLiteral("drop trigger refuse")));
    TakeRequests();
    run = Synchronise(SynchronizationDirection::Incoming);
    EXPECT_TRUE(run->Success());
    // With the version unchanged, the second run asks again and receives the two stored rows once
    // more, which must be harmless.
    EXPECT_EQ(TakeRequests().value(0), QStringLiteral("GET /") + Path + QStringLiteral("/sync"));
    EXPECT_TRUE(Local(QUuid(poison["Id"].toString())));
    EXPECT_EQ(WaitFor(versions->GetCurrentMaxVersion<Mould>()), server.MaxVersion(Path));
}

TEST_F(IncrementalSynchronisationTest, AnUpdateAnsweredWithADeletionDeletesTheLocalRow)
{
    // The row is in fact still on the server. The deletion exists only in the reply altered by the
    // hook.
    const auto serverRow = PutServerRow(QUuid::createUuid(), QStringLiteral("gone on the server"));
    auto update = LocalCopy(serverRow, QStringLiteral("update"));
    StoreLocal(update);
    // The server answers the update with the row as deleted (its converter status "delete").
    registry->AddRemoteAdapter<Mould>(std::make_shared<HookedAdapter>(
        adapter, [](const auto&) {}, [](const auto& reply) { reply->SyncStatus = QStringLiteral("delete"); }));

    // No download takes part in an outgoing run, so the row can vanish only because of the reply
    // to the update.
    const auto run = Synchronise(SynchronizationDirection::Outgoing);
    EXPECT_TRUE(run->Success()) << Messages(run).join('\n').toStdString();
    EXPECT_FALSE(Local(update->Id));
}

// An answer to a create that differs from what was sent only in the server's own stamps is the
// row as sent; any other field that differs shows the server held the row already.
TEST(EntityInsertWorkerTest, AnAnswerWithOtherDataThanSentIsTheServersOwnRow)
{
    const auto sent = Tests::MakeMould(QStringLiteral("sent"), QStringLiteral("insert"));
    // A leftover from an earlier attempt. The reply has it cleared, and that alone must not count
    // as other data.
    sent->SyncError = QStringLiteral("[503] earlier attempt");
    // Copies the sent row and then changes the five fields a server answer may alter: Version,
    // CreatedAt, UpdatedAt, SyncStatus and SyncError.
    const auto stamped = [&] {
        auto reply = std::make_shared<Mould>(*sent);
        reply->Version = 90;
        reply->CreatedAt = Common::System::DateTime::FromUnixTimeMilliseconds(1700000000000);
        reply->UpdatedAt = Common::System::DateTime::FromUnixTimeMilliseconds(1700000001000);
        reply->SyncStatus = QStringLiteral("ok");
        reply->SyncError.clear();
        return reply;
    };
    const struct
    {
        const char* Name;
        std::function<void(Mould&)> Change;
        bool Other;
    } cases[] = {
        {"only the stamps", [](Mould&) {}, false},
        {"another name", [](Mould& reply) { reply.Name = QStringLiteral("held"); }, true},
        {"another level", [](Mould& reply) { reply.Level = 3; }, true},
    };
    for (const auto& c : cases) {
        // Names the case in the output, as the check below carries no text of its own.
        SCOPED_TRACE(c.Name);
        // A fresh reply for each case, so that one case's change does not leak into the next.
        const auto reply = stamped();
        c.Change(*reply);
        EXPECT_EQ(EntityInsertWorker<Mould>::AnswersOtherData(*sent, *reply), c.Other);
    }
}

TEST_F(IncrementalSynchronisationTest, StepBuildersComposeTheirWorkersInOrder)
{
    // The upload and download builders both wrap this one and each contribute a part of its work.
    auto incremental = std::make_shared<IncrementalEntitySynchronisationStepBuilder<Mould>>();
    auto upload = std::make_shared<Services::Synchronization::IncrementalEntityUploadSynchronisationStepBuilder<Mould>>(incremental);
    auto download = std::make_shared<Services::Synchronization::IncrementalEntityDownloadSynchronisationStepBuilder<Mould>>(incremental);
    auto noop = std::make_shared<Services::Synchronization::NoopEntitySynchronisationStepBuilder<Mould>>();
    struct Case
    {
        const char* name;
        std::vector<std::shared_ptr<IEntitySynchronizationStepBuilder<Mould>>> builders;
        QStringList workers;
    };
    // The order is part of the contract and differs between builders: the incremental one goes
    // deletion, update, insertion, while the upload one goes insertion, update, deletion. Several
    // builders are joined in the order given, and a builder without workers yields an empty list.
    const std::vector<Case> cases = {
        {"incremental", {incremental}, {"EntityDeletionWorker<Mould>", "EntityUpdateWorker<Mould>", "EntityInsertWorker<Mould>", "EntityDownloadWorker<Mould>"}},
        {"upload", {upload}, {"EntityInsertWorker<Mould>", "EntityUpdateWorker<Mould>", "EntityDeletionWorker<Mould>"}},
        {"download", {download}, {"EntityDownloadWorker<Mould>"}},
        {"noop", {noop}, {}},
        {"download then upload", {download, upload}, {"EntityDownloadWorker<Mould>", "EntityInsertWorker<Mould>", "EntityUpdateWorker<Mould>", "EntityDeletionWorker<Mould>"}},
    };
    for (const Case& c : cases) {
        Services::Synchronization::EntitySynchronisationBuilder<Mould> builder(connection, c.builders);
        // A new run for each case, so every case starts with its own statistics.
        auto run = std::make_shared<SynchronizationParameter>(SynchronizationDirection::Both, SynchronizationParameter::EntityBuilderList());
        const auto parameter = builder.Build(run, context);
        QStringList names;
        for (const auto& worker : parameter->EntityWorkers())
            names << worker->Describe();
        EXPECT_EQ(names, c.workers) << c.name;
        // The entity parameter must share the statistics object of the run, or what its workers
        // count would not show up in the run's result.
        EXPECT_EQ(parameter->Statistics(), run->Statistics()->DifferencesForType<Mould>());
    }
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental
