/*
 * Downloads one entity type from the server into the local store. ExecuteInternal first reads the
 * ids of rows that must not be overwritten, then passes a fresh EntityDownloader to the remote
 * adapter as the receiver of its rows. The downloader routes each accepted row to the deleter or
 * the inserter and counts the pushes that throw. After the fetch the writers are flushed, both
 * failure counts are checked, and only then may the stored version move. A version written earlier
 * could cover rows that never reached the local store.
 */
#pragma once

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationWorkerException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntityWorker.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IIdRetriever.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/detail/WorkerSupport.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IStoreFailureCounter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationContext.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental {

//! Brings the local rows of T up to the server's state: fetches the rows changed since the stored
//! version page by page, stores them (deletions deleted) except the rows with local changes, and
//! stores the new version once everything is written. When any row of the download could not be
//! stored, the version stays, so the next run asks for those rows again.
template <typename T>
class EntityDownloadWorker final : public EntityWorker
{
public:
    using Item = std::shared_ptr<T>;
    using Writer = std::shared_ptr<Common::Streaming::IStreamedOperation<Item>>;

    //! Fails with NotNull when the context has no adapter for T, and with
    //! SynchronizationSemanticException when T has no status of the meaning Deletion.
    EntityDownloadWorker(Services::Synchronization::SynchronizationContextPtr context,
                         std::shared_ptr<IIdRetriever<T>> nonUpdatableIdRetriever, Writer inserter, Writer deleter)
        : EntityWorker(SynchronizationDirection::Incoming)
        , _context(std::move(context))
        , _nonUpdatableIdRetriever(std::move(nonUpdatableIdRetriever))
        , _inserter(std::move(inserter))
        , _deleter(std::move(deleter))
        , _remoteAdapter(Common::SimpleContracts::NotNull(_context->RemoteAdapterRegistry()->template RemoteAdapterFor<T>()))
        , _deletionStatus(detail::RequireStatus<T>(*_context, SynchronizationSemantics::Deletion))
    {
    }

    [[nodiscard]] QString Describe() const override { return DescribeFor("EntityDownloadWorker", typeid(T)); }

protected:
    [[nodiscard]] QCoro::Task<void> ExecuteInternal(EntitySynchronizationParameterPtr parameter, std::stop_token ct,
                                                    ContentModel::Threading::ProgressSink progress) override
    {
        // The ids are read before the fetch starts, because the downloader takes them as a fixed
        // set and tests every received row against it.
        QCoro::Task<QSet<QUuid>> read = _nonUpdatableIdRetriever->Fetch();
        QSet<QUuid> nonUpdatableIds = co_await std::move(read);
        auto downloader = std::make_shared<EntityDownloader>(Self(), parameter, _deletionStatus,
                                                             std::move(nonUpdatableIds), _inserter, _deleter,
                                                             std::move(progress));
        // The inserter may already carry failures from earlier use, so only the growth during this
        // download counts. With 2 before the fetch, 2 afterwards lets the version advance, while 3
        // keeps it where it was.
        const std::int32_t failuresBefore = StoreFailures();
        QCoro::Task<qint64> stored = _context->VersionStorage()->template GetCurrentMaxVersion<T>(ct);
        const qint64 currentVersion = co_await std::move(stored);
        QCoro::Task<qint64> fetched = FetchAllEntities(downloader, currentVersion, ct);
        const qint64 newVersion = co_await std::move(fetched);
        // The flush must come before the failure counts are read, since a buffering writer may
        // meet its failures only now. If it throws, the version is not written either.
        QCoro::Task<void> finished = downloader->Finish();
        co_await std::move(finished);
        // The two counts cover different failures: PushFailures counts pushes that threw,
        // StoreFailures the rows an inserter dropped without throwing.
        if (downloader->PushFailures() > 0 || StoreFailures() > failuresBefore)
            co_return; // the failures are recorded; the next run asks again from the old version
        QCoro::Task<void> written = _context->VersionStorage()->template SetCurrentMaxVersion<T>(newVersion, ct);
        co_await std::move(written);
    }

private:
    //! Receives the pages of the download and writes their rows.
    class EntityDownloader final : public Services::Synchronization::Remote::IEntityFetchedHandler<T>
    {
    public:
        // The worker stores its writers unchecked, so a null writer is refused here, when a run
        // builds its downloader, before anything is fetched.
        EntityDownloader(std::shared_ptr<const EntityWorker> owner, EntitySynchronizationParameterPtr parameter,
                         SynchronizableStatus deletionStatus, QSet<QUuid> nonUpdatableIds, Writer inserter,
                         Writer deleter, ContentModel::Threading::ProgressSink progress)
            : _owner(RequireOwner(std::move(owner)))
            , _parameter(std::move(parameter))
            , _deletionStatus(std::move(deletionStatus))
            , _inserter(Common::SimpleContracts::NotNull(std::move(inserter)))
            , _deleter(Common::SimpleContracts::NotNull(std::move(deleter)))
            , _nonUpdatableIds(std::move(nonUpdatableIds))
            , _progress(Common::SimpleContracts::NotNull(std::move(progress)))
        {
        }

        void UpdateCount(std::int32_t current, std::int32_t total) override
        {
            _progress->Report(ContentModel::Progress::ProgressState(current, total));
        }

        [[nodiscard]] QCoro::Task<void> EntitiesFetched(std::vector<Item> newEntities, std::stop_token ct) override
        {
            // Rows are written strictly one after another, in the order of the page. An exception
            // that leaves EntityFetched ends the loop, and the rest of the page is not written.
            for (Item& row : newEntities) {
                QCoro::Task<void> one = EntityFetched(std::move(row), ct);
                co_await std::move(one);
            }
        }

        [[nodiscard]] QCoro::Task<void> EntityFetched(Item newEntity, std::stop_token ct) override
        {
            // A null row or one with local changes is passed over without counting as a failure,
            // so it does not hold back the version.
            if (newEntity && !_nonUpdatableIds.contains(newEntity->Id)) {
                std::exception_ptr failure;
                try {
                    const bool deleted = newEntity->GetSyncStatus() == _deletionStatus.Identifier();
                    // The row is copied into the push, not moved, because the failure message
                    // below still needs it.
                    QCoro::Task<> pushed = deleted ? _deleter->Push(newEntity) : _inserter->Push(newEntity);
                    co_await std::move(pushed);
                    // Counted only after the push has returned, so a push that throws adds
                    // nothing. A run without statistics is allowed.
                    if (const auto& statistics = _parameter->Statistics())
                        deleted ? statistics->AddDeleted(1) : statistics->AddDownloaded(1);
                } catch (...) {
                    failure = std::current_exception();
                }
                if (failure) {
                    // The failure is recorded and not rethrown, so one bad row does not stop the
                    // others. If the second of three rows throws, the third is still pushed, the
                    // count becomes 1 and the version stays.
                    ++_pushFailures;
                    _parameter->SyncParameter()->AddException(
                        std::make_exception_ptr(Exceptions::SynchronizationWorkerException(
                            _owner,
                            QStringLiteral("Could not store entity %1 locally after remote download!")
                                .arg(newEntity->ToString()),
                            failure)));
                }
            }
            // Checked outside the try block, so a cancellation leaves the method and is not
            // recorded as a failed row. It comes after the write, so the current row is finished
            // first, and it also runs for skipped rows.
            Common::Threading::ThrowIfCancellationRequested(ct);
        }

        //! Writes what the writers still buffer.
        [[nodiscard]] QCoro::Task<void> Finish() { return detail::FlushBoth(_deleter, _inserter); }

        [[nodiscard]] std::int32_t PushFailures() const noexcept { return _pushFailures; }

    private:
        static std::shared_ptr<const EntityWorker> RequireOwner(std::shared_ptr<const EntityWorker> owner)
        {
            if (!owner)
                throw Common::System::ArgumentNullException(QStringLiteral("owner"));
            return owner;
        }

        const std::shared_ptr<const EntityWorker> _owner;
        const EntitySynchronizationParameterPtr _parameter;
        const SynchronizableStatus _deletionStatus;
        const Writer _inserter;
        const Writer _deleter;
        const QSet<QUuid> _nonUpdatableIds;
        const ContentModel::Threading::ProgressSink _progress;
        // Starts at 0 for each run, because ExecuteInternal builds a new downloader each time.
        std::int32_t _pushFailures = 0;
    };

    [[nodiscard]] QCoro::Task<qint64> FetchAllEntities(std::shared_ptr<EntityDownloader> downloader, qint64 maxVersion,
                                                       std::stop_token ct)
    {
        // Version 0 selects the full fetch; with 57, for example, only what came after version 57
        // is requested. Either way the result is the version that ExecuteInternal may store.
        if (maxVersion == 0)
            return _remoteAdapter->FetchAllEntities(std::move(downloader), std::move(ct));
        return _remoteAdapter->FetchAllEntitiesAfterVersion(maxVersion, std::move(downloader), std::move(ct));
    }

    //! Rows the inserter dropped so far (0 for a writer that drops none).
    [[nodiscard]] std::int32_t StoreFailures() const
    {
        // Counting is an optional second interface of the inserter, found at run time. The cast
        // gives null for a writer without it, which then reports 0 before and after the fetch and
        // never blocks the version.
        const auto* counter = dynamic_cast<const Services::Synchronization::IStoreFailureCounter*>(_inserter.get());
        return counter ? counter->StoreFailures() : 0;
    }

    // Must stay declared before _remoteAdapter and _deletionStatus: members are initialised in
    // declaration order, and both are obtained through _context.
    const Services::Synchronization::SynchronizationContextPtr _context;
    const std::shared_ptr<IIdRetriever<T>> _nonUpdatableIdRetriever;
    const Writer _inserter;
    const Writer _deleter;
    const std::shared_ptr<Services::Synchronization::Remote::IRemoteAdapter<T>> _remoteAdapter;
    const SynchronizableStatus _deletionStatus;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental
