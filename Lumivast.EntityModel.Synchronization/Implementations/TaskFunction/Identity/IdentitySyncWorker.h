#pragma once

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/Net/Http/HttpRequestException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.ContentModel/Progress/SteppedProgress.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationWorkerException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/IdentityGuided/IEntityIdentityFetcher.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntityWorker.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IIdRetriever.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IStreamedEntityDeleter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/IRemoteAdapter.h"

#include <QHash>

#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Identity {

//! Repairs the local rows of T against the server's snapshot: a local row the server no longer
//! has is deleted, a row of another version or only on the server is fetched again, and a row
//! with local changes is left alone. Everything is loaded before anything is written, so a failed
//! load deletes nothing; the writers are the entity's guarded ones, so a row changed while the
//! repair runs is neither replaced nor deleted.
//!
//! The snapshot is read page by page while the server keeps changing, so a row deleted there
//! between two pages shifts the later ones and a live row can be missing from the list. A local
//! row is therefore deleted only once the server confirms it: its own request answers 404, 410
//! or 403 (the row is no longer this user's) or with the row deleted; a row the server still has
//! is stored as fetched. A request that gets no answer about the row keeps it for a later run
//! and the repair goes on with the others; a failure that ends the repair still writes what the
//! server confirmed before it.
template <typename T>
class IdentitySyncWorker final : public EntityWorker
{
public:
    using Fetcher = std::shared_ptr<IdentityGuided::IEntityIdentityFetcher<T>>;
    using Item = std::shared_ptr<T>;

    //! `deletionStatus` is the status a row the server reports deleted arrives with (null: none).
    IdentitySyncWorker(Fetcher remoteFetcher, std::shared_ptr<Services::Synchronization::Remote::IRemoteAdapter<T>> remoteAdapter,
                       Fetcher localFetcher, std::shared_ptr<IIdRetriever<T>> forbiddenIdRetriever,
                       std::shared_ptr<Common::Streaming::IStreamedOperation<Item>> inserter,
                       std::shared_ptr<IStreamedEntityDeleter<T>> deleter, QString deletionStatus)
        : EntityWorker(SynchronizationDirection::Incoming)
        , _remoteFetcher(std::move(remoteFetcher))
        , _remoteAdapter(std::move(remoteAdapter))
        , _localFetcher(std::move(localFetcher))
        , _forbiddenIdRetriever(std::move(forbiddenIdRetriever))
        , _inserter(std::move(inserter))
        , _deleter(std::move(deleter))
        , _deletionStatus(std::move(deletionStatus))
    {
    }

    [[nodiscard]] QString Describe() const override { return DescribeFor("IdentitySyncWorker", typeid(T)); }

protected:
    [[nodiscard]] QCoro::Task<void> ExecuteInternal(EntitySynchronizationParameterPtr parameter, std::stop_token ct,
                                                    ContentModel::Threading::ProgressSink progress) override
    {
        auto steps = std::make_shared<ContentModel::Progress::SteppedProgress>(4, std::move(progress));
        steps->Start();
        QCoro::Task<LoadedData> loading = LoadIdentities(ct);
        LoadedData data = co_await std::move(loading);
        steps->Next();
        std::exception_ptr failure;
        try {
            QCoro::Task<void> local = ProcessLocalEntities(data, parameter, ct);
            co_await std::move(local);
            steps->Next();
            QCoro::Task<void> missing = ProcessLocallyMissingEntities(data, parameter, ct);
            co_await std::move(missing);
            steps->Next();
        } catch (...) {
            failure = std::current_exception();
        }
        // What the server confirmed before a failure is written all the same: a deletion left
        // in the writer would wait for a run that gets past the failing row.
        QCoro::Task<void> written = Flush(parameter, failure != nullptr);
        co_await std::move(written);
        if (failure)
            std::rethrow_exception(failure);
        steps->Next();
    }

private:
    struct LoadedData
    {
        //! Server identities by id, without the locally changed ids; RemoteOrder keeps the
        //! server's order of first appearance.
        std::vector<EntityIdentity> RemoteOrder;
        QHash<QUuid, EntityIdentity> RemoteIdentities;
        std::vector<EntityIdentity> LocalIdentities;
        QSet<QUuid> ForbiddenIds;
    };

    [[nodiscard]] QCoro::Task<LoadedData> LoadIdentities(std::stop_token ct)
    {
        // All three start before any is awaited; the first failure in this order wins.
        QCoro::Task<std::vector<EntityIdentity>> remote = _remoteFetcher->FetchAllEntityIdentities(ct);
        QCoro::Task<std::vector<EntityIdentity>> local = _localFetcher->FetchAllEntityIdentities(ct);
        QCoro::Task<QSet<QUuid>> forbidden = _forbiddenIdRetriever->Fetch();
        std::exception_ptr failure;
        LoadedData data;
        std::vector<EntityIdentity> remoteIdentities;
        try {
            remoteIdentities = co_await std::move(remote);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            data.LocalIdentities = co_await std::move(local);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        try {
            data.ForbiddenIds = co_await std::move(forbidden);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        if (failure)
            std::rethrow_exception(failure);
        Common::Threading::ThrowIfCancellationRequested(ct);
        for (const EntityIdentity& identity : remoteIdentities) {
            if (data.ForbiddenIds.contains(identity.Id))
                continue;
            if (!data.RemoteIdentities.contains(identity.Id))
                data.RemoteOrder.push_back(identity);
            data.RemoteIdentities.insert(identity.Id, identity); // a later duplicate wins
        }
        co_return data;
    }

    [[nodiscard]] QCoro::Task<void> ProcessLocalEntities(LoadedData& data, EntitySynchronizationParameterPtr parameter,
                                                         std::stop_token ct)
    {
        for (const EntityIdentity& local : data.LocalIdentities) {
            Common::Threading::ThrowIfCancellationRequested(ct);
            if (data.ForbiddenIds.contains(local.Id))
                continue;
            const auto remote = data.RemoteIdentities.constFind(local.Id);
            if (remote != data.RemoteIdentities.constEnd()) {
                const EntityIdentity server = *remote;
                data.RemoteIdentities.erase(remote);
                if (server.Version != local.Version) {
                    QCoro::Task<void> updated = UpdateLocalEntity(server, parameter, ct);
                    co_await std::move(updated);
                }
                continue;
            }
            QCoro::Task<void> confirmed = DeleteIfGoneFromServer(local.Id, parameter, ct);
            co_await std::move(confirmed);
        }
    }

    //! A row the snapshot did not list: deleted when the server says it no longer has it for
    //! this user (404 or 410: gone; 403: no longer this user's), otherwise handled as the
    //! server's row says. An answer that says nothing about the row (a server error, 429, no
    //! answer in time or at all) keeps it: the failure goes to the run's failures and the repair
    //! goes on with the other rows. Any other failure ends the repair.
    [[nodiscard]] QCoro::Task<void> DeleteIfGoneFromServer(QUuid id, EntitySynchronizationParameterPtr parameter,
                                                           std::stop_token ct)
    {
        Item entity;
        bool gone = false;
        std::exception_ptr unanswered;
        try {
            QCoro::Task<Item> fetched = _remoteAdapter->FetchEntity(id, ct);
            entity = co_await std::move(fetched);
        } catch (const Common::Net::Http::ApiException& failure) {
            if (IsGone(failure))
                gone = true;
            else if (IsTransient(failure))
                unanswered = std::current_exception();
            else
                throw;
        } catch (const Common::Net::Http::HttpRequestException&) {
            unanswered = std::current_exception();
        } catch (const Common::System::TimeoutException&) {
            unanswered = std::current_exception();
        }
        if (unanswered) {
            parameter->SyncParameter()->AddException(std::make_exception_ptr(Exceptions::SynchronizationWorkerException(
                Self(), QStringLiteral("Could not ask the server for entity %1 that its snapshot lacks!")
                            .arg(id.toString(QUuid::WithoutBraces)),
                unanswered)));
            co_return;
        }
        if (gone) {
            QCoro::Task<> pushed = _deleter->PushKey(id);
            co_await std::move(pushed);
            if (const auto& statistics = parameter->Statistics())
                statistics->AddDeleted(1);
            co_return;
        }
        if (entity) {
            QCoro::Task<void> stored = StoreFetched(std::move(entity), parameter);
            co_await std::move(stored);
        }
    }

    //! The server no longer has the row for this user.
    [[nodiscard]] static bool IsGone(const Common::Net::Http::ApiException& failure) noexcept
    {
        using Common::Net::Http::HttpStatusCode;
        return failure.HasStatus(HttpStatusCode::NotFound) || failure.HasStatus(HttpStatusCode::Gone)
               || failure.HasStatus(HttpStatusCode::Forbidden);
    }

    //! An answer that may be different when asked again: a server error, 408 or 429.
    [[nodiscard]] static bool IsTransient(const Common::Net::Http::ApiException& failure) noexcept
    {
        using Common::Net::Http::HttpStatusCode;
        return failure.HasStatus(HttpStatusCode::RequestTimeout) || failure.HasStatus(HttpStatusCode::TooManyRequests)
               || (failure.Response() && failure.Response()->StatusCode >= 500 && failure.Response()->StatusCode <= 599);
    }

    //! The ids left in the remote map (the local table lacks them), in the server's order.
    [[nodiscard]] QCoro::Task<void> ProcessLocallyMissingEntities(const LoadedData& data,
                                                                  EntitySynchronizationParameterPtr parameter,
                                                                  std::stop_token ct)
    {
        for (const EntityIdentity& first : data.RemoteOrder) {
            const auto remaining = data.RemoteIdentities.constFind(first.Id);
            if (remaining == data.RemoteIdentities.constEnd())
                continue;
            Common::Threading::ThrowIfCancellationRequested(ct);
            QCoro::Task<void> updated = UpdateLocalEntity(*remaining, parameter, ct);
            co_await std::move(updated);
        }
    }

    [[nodiscard]] QCoro::Task<void> UpdateLocalEntity(EntityIdentity remote, EntitySynchronizationParameterPtr parameter,
                                                      std::stop_token ct)
    {
        QCoro::Task<Item> fetched = _remoteAdapter->FetchEntity(remote.Id, ct);
        Item entity = co_await std::move(fetched);
        if (!entity)
            co_return;
        QCoro::Task<void> stored = StoreFetched(std::move(entity), parameter);
        co_await std::move(stored);
    }

    //! Writes what the writers still hold, the fetched rows before the deletions. After a
    //! failure of the repair (`afterFailure`) a failing write is added to the run's failures, so
    //! the failure that ended the repair is the one the worker reports.
    [[nodiscard]] QCoro::Task<void> Flush(EntitySynchronizationParameterPtr parameter, bool afterFailure)
    {
        std::exception_ptr failure;
        try {
            QCoro::Task<> inserted = _inserter->Flush();
            co_await std::move(inserted);
            QCoro::Task<> deleted = _deleter->Flush();
            co_await std::move(deleted);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            co_return;
        if (!afterFailure)
            std::rethrow_exception(failure);
        parameter->SyncParameter()->AddException(std::make_exception_ptr(
            Exceptions::SynchronizationWorkerException(Self(), QStringLiteral("Could not Execute Synchronization!"), failure)));
    }

    [[nodiscard]] QCoro::Task<void> StoreFetched(Item entity, EntitySynchronizationParameterPtr parameter)
    {
        // A row the server reports deleted is deleted here too, not stored in the deletion
        // status (which would send a DELETE for a row already gone in every later run).
        const bool deleted = !_deletionStatus.isNull() && entity->GetSyncStatus() == _deletionStatus;
        QCoro::Task<> pushed = deleted ? _deleter->Push(entity) : _inserter->Push(entity);
        co_await std::move(pushed);
        if (const auto& statistics = parameter->Statistics())
            deleted ? statistics->AddDeleted(1) : statistics->AddDownloaded(1);
    }

    const Fetcher _remoteFetcher;
    const std::shared_ptr<Services::Synchronization::Remote::IRemoteAdapter<T>> _remoteAdapter;
    const Fetcher _localFetcher;
    const std::shared_ptr<IIdRetriever<T>> _forbiddenIdRetriever;
    const std::shared_ptr<Common::Streaming::IStreamedOperation<Item>> _inserter;
    const std::shared_ptr<IStreamedEntityDeleter<T>> _deleter;
    const QString _deletionStatus;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Identity
