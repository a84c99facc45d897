#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.EntityModel.Sqlite/Queries/AsyncTableQueryExt.h"
#include "Lumivast.EntityModel.Sqlite/Queries/TableQueryExt.h"
#include "Lumivast.EntityModel.Sqlite/SqliteAggregateEntityQuery.h"
#include "Lumivast.EntityModel.Sqlite/SqliteConnectionHolder.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityQuery.h"
#include "Lumivast.EntityModel.Sqlite/detail/WriteFailures.h"
#include "Lumivast.EntityModel/Generics/IEntityRepository.h"
#include "Lumivast.EntityModel/IEntityRepository.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

namespace Lumivast::EntityModel::SQLite {

//! The repository of one mapped record type T on one SQLite connection, typed and untyped.
//! Fetches, counts and deletes by predicate are one statement each; a single typed write is one
//! statement through the asynchronous connection; a list write (and every untyped write) is one
//! unit on the connection's executor that holds the connection's lock across all its rows and
//! checks the number of changed rows afterwards. No write opens a transaction: the rows written
//! before a failure stay written unless the caller runs the write inside one.
//!
//! Constraint failures become UniqueConstraintViolationException and a full disk
//! DiskFullException on every write; reads pass SQLite's errors on. Stateless beyond its
//! connection holder: use it from any number of tasks. The connection is resolved when an
//! operation is called, on the caller's thread.
template <typename T>
class SqliteEntityRepository : public SqliteConnectionHolder,
                               public Generics::IEntityRepository<T>,
                               public EntityModel::IEntityRepository
{
public:
    using TypedRepository = Generics::IEntityRepository<T>;
    using typename TypedRepository::PredicateExpr;
    using typename TypedRepository::EntityList;
    using ExpressionPtr = EntityModel::IEntityRepository::ExpressionPtr;
    using ObjectList = EntityModel::IEntityRepository::ObjectList;

    //! The limit of a fetch that names none.
    static constexpr std::int32_t NoLimit = std::numeric_limits<std::int32_t>::max();
    //! The offset of a fetch that names none.
    static constexpr std::int32_t NoOffset = 0;

    //! The connection of the label, looked up on every use.
    SqliteEntityRepository(std::shared_ptr<Common::Sqlite::IDatabaseProvider> databaseProvider, QString connectionLabel)
        : SqliteConnectionHolder(std::move(databaseProvider), std::move(connectionLabel))
    {
    }
    //! A fixed connection.
    explicit SqliteEntityRepository(AsyncConnection connection) : SqliteConnectionHolder(std::move(connection)) {}

    // Queries (new objects on every read) -----------------------------------------------------

    [[nodiscard]] Sqlite::Queries::TableQueryExt<T> TableQuery() const
    {
        auto mapping = RequireConnection()->template GetMapping<T>();
        return Sqlite::Queries::TableQueryExt<T>(LockingConnection(), std::move(mapping));
    }
    [[nodiscard]] Queries::AsyncTableQueryExt<T> AsyncTableQuery() const { return Queries::AsyncTableQueryExt<T>(TableQuery()); }
    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> Query() override
    {
        return std::make_shared<SqliteEntityQuery<T>>(std::make_shared<const Queries::AsyncTableQueryExt<T>>(AsyncTableQuery()));
    }
    [[nodiscard]] std::shared_ptr<Generics::IEntityAggregateQuery<T>> AggregateQuery() override
    {
        return NewAggregateQuery();
    }
    [[nodiscard]] std::shared_ptr<EntityModel::IEntityAggregateQuery> NonGenericAggregateQuery() override
    {
        return NewAggregateQuery();
    }

    // Typed fetching -----------------------------------------------------------------------------

    //! The number of all rows.
    [[nodiscard]] QCoro::Task<std::int32_t> Count() override { return AsyncTableQuery().CountAsync(); }
    [[nodiscard]] QCoro::Task<std::int32_t> Count(PredicateExpr predicate) override
    {
        return AsyncTableQuery().Where(predicate).CountAsync();
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate) override
    {
        return Fetch(std::move(predicate), NoLimit, NoOffset, std::stop_token());
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit) override
    {
        return Fetch(std::move(predicate), limit, NoOffset, std::stop_token());
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit, std::int32_t offset) override
    {
        return Fetch(std::move(predicate), limit, offset, std::stop_token());
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::stop_token cancellationToken) override
    {
        return Fetch(std::move(predicate), NoLimit, NoOffset, std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit,
                                                std::stop_token cancellationToken) override
    {
        return Fetch(std::move(predicate), limit, NoOffset, std::move(cancellationToken));
    }
    //! The rows in the order SQLite returns them; the token is not consulted.
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit, std::int32_t offset,
                                                std::stop_token /*cancellationToken*/) override
    {
        return AsyncTableQuery().Where(predicate).Take(limit).Skip(offset).ToListAsync();
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FetchOne(PredicateExpr predicate) override
    {
        return FetchOne(std::move(predicate), std::stop_token());
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FetchOne(PredicateExpr predicate, std::stop_token cancellationToken) override
    {
        return FirstOrNone(Fetch(std::move(predicate), 1, 0, std::move(cancellationToken)));
    }

    // Typed writes -------------------------------------------------------------------------------

    [[nodiscard]] QCoro::Task<bool> Insert(std::shared_ptr<T> entity) override { return Insert(std::move(entity), std::stop_token()); }
    [[nodiscard]] QCoro::Task<EntityList> Insert(EntityList entities) override
    {
        return Insert(std::move(entities), std::stop_token());
    }
    //! The mapper's plain insert; true exactly when one row was written. The token is not consulted.
    [[nodiscard]] QCoro::Task<bool> Insert(std::shared_ptr<T> entity, std::stop_token /*cancellationToken*/) override
    {
        return OneRowChanged(RequireConnection()->InsertAsync(std::move(entity)));
    }
    [[nodiscard]] QCoro::Task<EntityList> Insert(EntityList entities, std::stop_token cancellationToken) override
    {
        return ListWrite(LockingConnection(), std::move(entities), std::move(cancellationToken), Operation::Insert);
    }

    [[nodiscard]] QCoro::Task<bool> Update(std::shared_ptr<T> entity) override { return Update(std::move(entity), std::stop_token()); }
    [[nodiscard]] QCoro::Task<EntityList> Update(EntityList entities) override
    {
        return Update(std::move(entities), std::stop_token());
    }
    //! The update of the row with the record's key; false when no row has it.
    [[nodiscard]] QCoro::Task<bool> Update(std::shared_ptr<T> entity, std::stop_token /*cancellationToken*/) override
    {
        return OneRowChanged(RequireConnection()->UpdateAsync(std::move(entity)));
    }
    [[nodiscard]] QCoro::Task<EntityList> Update(EntityList entities, std::stop_token cancellationToken) override
    {
        return ListWrite(LockingConnection(), std::move(entities), std::move(cancellationToken), Operation::Update);
    }

    [[nodiscard]] QCoro::Task<bool> Delete(std::shared_ptr<T> entity) override { return Delete(std::move(entity), std::stop_token()); }
    //! The delete of the row with the record's key; false when no row has it.
    [[nodiscard]] QCoro::Task<bool> Delete(std::shared_ptr<T> entity, std::stop_token /*cancellationToken*/) override
    {
        return OneRowChanged(RequireConnection()->DeleteAsync(std::move(entity)));
    }
    [[nodiscard]] QCoro::Task<EntityList> Delete(EntityList entities) override
    {
        return Delete(std::move(entities), std::stop_token());
    }
    [[nodiscard]] QCoro::Task<EntityList> Delete(EntityList entities, std::stop_token cancellationToken) override
    {
        return ListWrite(LockingConnection(), std::move(entities), std::move(cancellationToken), Operation::Delete);
    }
    [[nodiscard]] QCoro::Task<std::int32_t> Delete(PredicateExpr predicate) override
    {
        return Delete(std::move(predicate), std::stop_token());
    }
    //! One "delete from" statement with the predicate; SQLite's errors are passed on unchanged.
    [[nodiscard]] QCoro::Task<std::int32_t> Delete(PredicateExpr predicate, std::stop_token /*cancellationToken*/) override
    {
        return AsyncTableQuery().Delete(predicate);
    }

    // Untyped ------------------------------------------------------------------------------------
    // Predicates are plain lambdas over T; entities must be of type T exactly (an entity of another
    // type fails with InvalidCastException before anything is written). Single writes run as
    // one-entity list writes: they honour the token and report a row count other than one as
    // the list write's error instead of answering false.

    [[nodiscard]] QCoro::Task<std::int32_t> Count(ExpressionPtr predicate) override
    {
        return AsyncTableQuery().Where(predicate).CountAsync();
    }
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate) override
    {
        return Fetch(std::move(predicate), NoLimit, NoOffset, std::stop_token());
    }
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit) override
    {
        return Fetch(std::move(predicate), limit, NoOffset, std::stop_token());
    }
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit, std::int32_t offset) override
    {
        return Fetch(std::move(predicate), limit, offset, std::stop_token());
    }
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::stop_token cancellationToken) override
    {
        return Fetch(std::move(predicate), NoLimit, NoOffset, std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit,
                                                std::stop_token cancellationToken) override
    {
        return Fetch(std::move(predicate), limit, NoOffset, std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit, std::int32_t offset,
                                                std::stop_token /*cancellationToken*/) override
    {
        return ToObjects(AsyncTableQuery().Where(predicate).Take(limit).Skip(offset).ToListAsync());
    }
    [[nodiscard]] QCoro::Task<EntityObject> FetchOne(ExpressionPtr predicate) override
    {
        return FetchOne(std::move(predicate), std::stop_token());
    }
    [[nodiscard]] QCoro::Task<EntityObject> FetchOne(ExpressionPtr predicate, std::stop_token cancellationToken) override
    {
        return FirstObjectOrNone(Fetch(std::move(predicate), 1, 0, std::move(cancellationToken)));
    }

    [[nodiscard]] QCoro::Task<bool> Insert(EntityObject entity) override { return Insert(std::move(entity), std::stop_token()); }
    [[nodiscard]] QCoro::Task<ObjectList> Insert(ObjectList entities) override
    {
        return Insert(std::move(entities), std::stop_token());
    }
    [[nodiscard]] QCoro::Task<bool> Insert(EntityObject entity, std::stop_token cancellationToken) override
    {
        return ExactlyOne(Insert(ObjectList{std::move(entity)}, std::move(cancellationToken)));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Insert(ObjectList entities, std::stop_token cancellationToken) override
    {
        return ToObjects(Insert(Typed(entities), std::move(cancellationToken)));
    }

    [[nodiscard]] QCoro::Task<bool> Update(EntityObject entity) override { return Update(std::move(entity), std::stop_token()); }
    [[nodiscard]] QCoro::Task<ObjectList> Update(ObjectList entities) override
    {
        return Update(std::move(entities), std::stop_token());
    }
    [[nodiscard]] QCoro::Task<bool> Update(EntityObject entity, std::stop_token cancellationToken) override
    {
        return ExactlyOne(Update(ObjectList{std::move(entity)}, std::move(cancellationToken)));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Update(ObjectList entities, std::stop_token cancellationToken) override
    {
        return ToObjects(Update(Typed(entities), std::move(cancellationToken)));
    }

    [[nodiscard]] QCoro::Task<bool> Delete(EntityObject entity) override { return Delete(std::move(entity), std::stop_token()); }
    [[nodiscard]] QCoro::Task<bool> Delete(EntityObject entity, std::stop_token cancellationToken) override
    {
        return ExactlyOne(Delete(ObjectList{std::move(entity)}, std::move(cancellationToken)));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Delete(ObjectList entities) override
    {
        return Delete(std::move(entities), std::stop_token());
    }
    [[nodiscard]] QCoro::Task<ObjectList> Delete(ObjectList entities, std::stop_token cancellationToken) override
    {
        return ToObjects(Delete(Typed(entities), std::move(cancellationToken)));
    }

private:
    enum class Operation
    {
        Insert,
        Update,
        Delete,
    };
    using LockedAction = std::function<void(Common::Sqlite::Database::SQLiteConnection&)>;

    [[nodiscard]] std::shared_ptr<SqliteAggregateEntityQuery<T>> NewAggregateQuery() const
    {
        return std::make_shared<SqliteAggregateEntityQuery<T>>(std::make_shared<const Sqlite::Queries::TableQueryExt<T>>(TableQuery()));
    }

    //! The failure to raise for a failure of a write (see detail::ProcessWriteFailure).
    [[nodiscard]] static std::exception_ptr ProcessException(const std::exception_ptr& ex)
    {
        return detail::ProcessWriteFailure(ex);
    }

    //! Runs the action as one job on the connection's executor under its lock. A token already
    //! cancelled when the job starts ends it as cancelled without running the action. SQLite's
    //! failures are translated by ProcessException; others pass unchanged.
    [[nodiscard]] static QCoro::Task<> RunLocked(LockedConnection connection, LockedAction lockedAction,
                                                 std::stop_token cancellationToken)
    {
        auto job = [action = std::move(lockedAction), cancellationToken](Common::Sqlite::Database::SQLiteConnection& locked) {
            if (cancellationToken.stop_requested())
                throw Common::System::OperationCanceledException();
            action(locked);
        };
        std::exception_ptr failure;
        try {
            auto running = connection->RunLockedAsync(std::move(job));
            co_await std::move(running);
        } catch (...) {
            failure = ProcessException(std::current_exception());
        }
        if (failure)
            std::rethrow_exception(failure);
    }

    //! Writes every entity in one locked unit, checking the token before each; then compares the
    //! rows changed with the number of entities.
    [[nodiscard]] static QCoro::Task<EntityList> ListWrite(LockedConnection connection, EntityList entities,
                                                           std::stop_token cancellationToken, Operation operation)
    {
        auto rows = std::make_shared<std::int32_t>(0);
        LockedAction action = [entities, rows, cancellationToken, operation](Common::Sqlite::Database::SQLiteConnection& locked) {
            for (const std::shared_ptr<T>& entity : entities) {
                if (cancellationToken.stop_requested())
                    throw Common::System::OperationCanceledException();
                switch (operation) {
                case Operation::Insert:
                    *rows += locked.Insert(entity);
                    break;
                case Operation::Update:
                    *rows += locked.Update(entity);
                    break;
                case Operation::Delete:
                    *rows += locked.Delete(entity);
                    break;
                }
            }
        };
        auto unit = RunLocked(std::move(connection), std::move(action), std::move(cancellationToken));
        co_await std::move(unit);
        const auto count = static_cast<std::int32_t>(entities.size());
        if (*rows != count) {
            switch (operation) {
            case Operation::Insert:
                throw Common::System::InvalidOperationException(
                    QStringLiteral("Inserting %1 objects of type %2 resulted in only %3 affected rows")
                        .arg(count)
                        .arg(Common::System::ShortTypeName(typeid(T)))
                        .arg(*rows));
            case Operation::Update:
                throw Common::System::InvalidOperationException(
                    QStringLiteral("Updating %1 objects of type %2 resulted in only %3 affected rows")
                        .arg(count)
                        .arg(Common::System::ShortTypeName(typeid(T)))
                        .arg(*rows));
            case Operation::Delete:
                throw Common::System::InvalidOperationException(
                    QStringLiteral("Failed to delete all %1 entities of type %2").arg(count).arg(Common::System::FullTypeName<T>()));
            }
        }
        co_return entities;
    }

    [[nodiscard]] static QCoro::Task<bool> OneRowChanged(QCoro::Task<int> write)
    {
        int rows = 0;
        std::exception_ptr failure;
        try {
            rows = co_await std::move(write);
        } catch (...) {
            failure = ProcessException(std::current_exception());
        }
        if (failure)
            std::rethrow_exception(failure);
        co_return rows == 1;
    }

    [[nodiscard]] static QCoro::Task<std::shared_ptr<T>> FirstOrNone(QCoro::Task<EntityList> fetch)
    {
        const EntityList entities = co_await std::move(fetch);
        co_return entities.empty() ? nullptr : entities.front();
    }

    [[nodiscard]] static QCoro::Task<EntityObject> FirstObjectOrNone(QCoro::Task<ObjectList> fetch)
    {
        const ObjectList entities = co_await std::move(fetch);
        co_return entities.empty() ? EntityObject() : entities.front();
    }

    [[nodiscard]] static QCoro::Task<ObjectList> ToObjects(QCoro::Task<EntityList> typed)
    {
        const EntityList entities = co_await std::move(typed);
        co_return ObjectList(entities.begin(), entities.end());
    }

    [[nodiscard]] static QCoro::Task<bool> ExactlyOne(QCoro::Task<ObjectList> write)
    {
        const ObjectList written = co_await std::move(write);
        co_return written.size() == 1;
    }

    //! The entities as records of T, all converted before anything is written.
    [[nodiscard]] static EntityList Typed(const ObjectList& entities)
    {
        EntityList typed;
        typed.reserve(entities.size());
        for (const EntityObject& entity : entities)
            typed.push_back(entity.template Cast<T>());
        return typed;
    }
};

} // namespace Lumivast::EntityModel::SQLite
