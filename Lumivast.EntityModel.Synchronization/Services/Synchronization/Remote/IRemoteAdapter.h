#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/IEntityFetchedHandler.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>
#include <stop_token>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

template <typename... T>
class IRemoteAdapter;

//! The untyped handle under which the registry keeps the adapters of every record type.
template <>
class IRemoteAdapter<>
{
public:
    virtual ~IRemoteAdapter() = default;
};

//! REST access to the server's rows of the record type T (key QUuid, version 64-bit).
template <typename T>
class IRemoteAdapter<T> : public IRemoteAdapter<>
{
public:
    using EntityPtr = std::shared_ptr<T>;

    //! The answer to a create: the server's row (null when the answer had no body) and the
    //! answer's status (0 when the adapter cannot tell).
    struct InsertReply
    {
        EntityPtr Row;
        int Status = 0;
    };

    //! The server's row after creating it; null when the server answered without one.
    [[nodiscard]] virtual QCoro::Task<EntityPtr> Insert(EntityPtr entity, std::stop_token cancellationToken) = 0;
    //! Insert with the answer's status, which tells a fresh create (201) from a repeated one. An
    //! adapter that cannot tell answers the status 0.
    [[nodiscard]] virtual QCoro::Task<InsertReply> InsertWithStatus(EntityPtr entity, std::stop_token cancellationToken)
    {
        QCoro::Task<EntityPtr> inserted = Insert(std::move(entity), std::move(cancellationToken));
        EntityPtr row = co_await std::move(inserted);
        co_return InsertReply{std::move(row), 0};
    }
    //! The server's row after replacing it; null when the server answered without one.
    [[nodiscard]] virtual QCoro::Task<EntityPtr> Update(EntityPtr entity, std::stop_token cancellationToken) = 0;
    //! True, or a failure: the server either accepts the deletion or the request fails.
    [[nodiscard]] virtual QCoro::Task<bool> Delete(EntityPtr entity, std::stop_token cancellationToken) = 0;
    //! Every row, page by page, to the handler; the highest version handed over.
    [[nodiscard]] virtual QCoro::Task<qint64> FetchAllEntities(std::shared_ptr<IEntityFetchedHandler<T>> fetchedHandler,
                                                               std::stop_token cancellationToken) = 0;
    //! The rows changed after `version`, page by page, to the handler; the highest version
    //! handed over (at least `version`).
    [[nodiscard]] virtual QCoro::Task<qint64>
    FetchAllEntitiesAfterVersion(qint64 version, std::shared_ptr<IEntityFetchedHandler<T>> fetchedHandler,
                                 std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<EntityPtr> FetchEntity(QUuid identity, std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote
