#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/SentCreation.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/UnsettledDeletion.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/SqlValue.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common.Sqlite/Exceptions/WriteFailureTranslation.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

//! The local deletion of synchronised rows, decided from the row as stored, and the deletions
//! the server has not settled yet (the table of Models::Database::UnsettledDeletion).
//!
//! A pending insertion whose create was sent (it has a mark of SentCreations) may be on the
//! server although no reply said so, and its create may even land after a DELETE was answered.
//! Its local deletion therefore leaves a deletion for the server and keeps the row's id. While
//! the id is kept:
//! - a download or repair that stores the row live stores it as a deletion again, in the same
//!   transaction (RestoreDeletions), so its deletion goes out with the next run;
//! - the answer to this device's DELETE settles nothing: the create may still land;
//! - a deletion the server reports (the row arrives deleted in a download or from the repair,
//!   or the repair's request for it answers 404) settles it (ForgetReported). The repair asks
//!   for a kept id only once no create sent before the deletion can land anymore (see
//!   ExpiredIdentities); until then a 404 is what the DELETE got while the create was on its way.
//!
//! The user schema holds the table; it is also made when missing on first use by each instance,
//! so a database made without the engine's schema works too. Every value is bound. Usable from
//! any task.
class UnsettledDeletions
{
public:
    using Connection = std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>;
    using Statement = std::pair<QString, std::vector<Common::Sqlite::Database::SqlValue>>;

    //! The statuses a local deletion decides with.
    struct Statuses
    {
        //! A pending insertion ("insert").
        QString Insert;
        //! A deletion for the server ("delete").
        QString Delete;
        //! Every status that may change to Delete ("ok", "update").
        QStringList Deletable;
    };

    //! What a local deletion found and did.
    struct LocalDeletion
    {
        enum class Step
        {
            //! The row is stored with the Delete status now.
            LeftDeletion,
            //! The row never reached the server and left the table.
            Removed,
            //! Nothing was written.
            None,
        };
        Step Done = Step::None;
        //! Whether a row with the key is stored; with nothing done, StoredStatus is its status.
        bool Found = false;
        QString StoredStatus;
    };

    explicit UnsettledDeletions(Connection connection) : _connection(Common::SimpleContracts::NotNull(std::move(connection))) {}

    //! Deletes `row` as its stored row allows, in one transaction whose first statement writes,
    //! so no other connection writes between the look at the stored row and the deletion:
    //! - a stored row in a Deletable status, or a pending insertion whose create was sent, is
    //!   written from `row` with the Delete status (the create's id is kept, see above);
    //! - a pending insertion without a sent create leaves the table;
    //! - any other row (already a deletion, no status, an unknown one, none) is left as it is.
    template <typename T>
    [[nodiscard]] QCoro::Task<LocalDeletion> DeleteLocally(std::shared_ptr<const T> row, Statuses statuses) const
    {
        using Common::Sqlite::Database::SqlValue;
        if (!row)
            throw Common::System::ArgumentNullException(QStringLiteral("row"));
        QCoro::Task<void> ensured = EnsureTables(true);
        co_await std::move(ensured);
        const auto mapping = Common::Sqlite::Database::TableMapping::Get<T>();
        const auto* status = StatusColumn(*mapping);
        const QString table = Quote(mapping->TableName());
        const QString key = Quote(mapping->PK()->Name());
        const QString state = Quote(status->Name());
        const SqlValue rowKey = mapping->PK()->GetValue(row.get());
        const SqlValue rowId(row->Id);
        const SqlValue tableName(mapping->TableName());
        const QString sent = QStringLiteral("exists (select 1 from %1 where %2 = ? and %3 = ?)")
                                 .arg(Quote(Common::Sqlite::Database::TableMapping::Get<Models::Database::SentCreation>()->TableName()),
                                      Quote(QStringLiteral("RowId")), Quote(QStringLiteral("TableName")));

        const Statement remember{
            QStringLiteral("insert or replace into %1(%2,%3,%4) select ?,?,? where exists (select 1 from %5 where %6 = ? and %7 = ?) and %8")
                .arg(Table(), Quote(QStringLiteral("RowId")), Quote(QStringLiteral("TableName")),
                     Quote(QStringLiteral("DeletedAt")), table, key, state, sent),
            {rowId, tableName, SqlValue::FromDateTime(Common::System::DateTime::UtcNow()), rowKey, statuses.Insert, rowId,
             tableName}};

        QStringList assignments;
        std::vector<SqlValue> args;
        for (const auto* column : mapping->UpdateColumns()) {
            assignments << QStringLiteral("%1 = ?").arg(Quote(column->Name()));
            args.push_back(column == status ? SqlValue(statuses.Delete) : column->GetValue(row.get()));
        }
        args.push_back(rowKey);
        for (const QString& deletable : statuses.Deletable)
            args.emplace_back(deletable);
        args.emplace_back(statuses.Insert);
        args.push_back(rowId);
        args.push_back(tableName);
        const Statement leave{
            QStringLiteral("update %1 set %2 where %3 = ? and (%4 in (%5) or (%4 = ? and %6))")
                .arg(table, assignments.join(QStringLiteral(", ")), key, state,
                     QStringList(statuses.Deletable.size(), QStringLiteral("?")).join(QLatin1Char(',')), sent),
            std::move(args)};
        const Statement remove{QStringLiteral("delete from %1 where %2 = ? and %3 = ?").arg(table, key, state),
                               {rowKey, statuses.Insert}};
        const Statement stored{QStringLiteral("select %1 from %2 where %3 = ?").arg(state, table, key), {rowKey}};

        // A savepoint, so that a deletion inside a transaction of the caller is part of it.
        QCoro::Task<LocalDeletion> written = _connection->SynchronousConnection()->RunLockedAsync(
            [remember, leave, remove, stored, deleteStatus = statuses.Delete](Common::Sqlite::Database::SQLiteConnection& connection) {
                LocalDeletion outcome;
                try {
                    connection.RunInTransaction([&] {
                        // A write first: from here on the transaction holds the write lock.
                        connection.Execute(remember.first, remember.second);
                        if (connection.Execute(leave.first, leave.second) == 1) {
                            outcome = LocalDeletion{LocalDeletion::Step::LeftDeletion, true, deleteStatus};
                        } else if (connection.Execute(remove.first, remove.second) == 1) {
                            outcome = LocalDeletion{LocalDeletion::Step::Removed, true, QString()};
                        } else {
                            const auto value = connection.ExecuteScalarValue(stored.first, stored.second);
                            outcome = LocalDeletion{LocalDeletion::Step::None, value.has_value(),
                                                    value ? value->ToText() : QString()};
                        }
                    });
                } catch (...) {
                    std::rethrow_exception(
                        Common::Sqlite::Exceptions::WriteFailureTranslation::Translate(std::current_exception()));
                }
                return outcome;
            });
        co_return co_await std::move(written);
    }

    //! The statement that stores every live ("ok") row of T whose deletion here is unsettled as a
    //! deletion again; a run runs it in the transaction that stores the rows it received.
    template <typename T>
    [[nodiscard]] static Statement RestoreDeletions(const QString& okStatus, const QString& deleteStatus)
    {
        const auto mapping = Common::Sqlite::Database::TableMapping::Get<T>();
        const QString state = Quote(StatusColumn(*mapping)->Name());
        return {QStringLiteral("update %1 set %2 = ? where %2 = ? and %3 in (select %4 from %5 where %6 = ?)")
                    .arg(Quote(mapping->TableName()), state, Quote(mapping->PK()->Name()), Quote(QStringLiteral("RowId")),
                         Table(), Quote(QStringLiteral("TableName"))),
                {deleteStatus, okStatus, mapping->TableName()}};
    }

    //! The statement that settles the unsettled deletions of the keys [first, last) of rows of T
    //! the server reported deleted; run before the rows are deleted. A key whose row is stored as
    //! a deletion is left out: that report answers this device's own DELETE, which may have come
    //! before the create landed.
    template <typename T, typename Key>
    [[nodiscard]] static Statement ForgetReported(const std::vector<Key>& keys, std::size_t first, std::size_t last,
                                                  const QString& deleteStatus)
    {
        const auto mapping = Common::Sqlite::Database::TableMapping::Get<T>();
        const QString table = Quote(mapping->TableName());
        std::vector<Common::Sqlite::Database::SqlValue> args;
        args.reserve(last - first + 2);
        args.emplace_back(mapping->TableName());
        for (std::size_t i = first; i < last; ++i)
            args.emplace_back(keys[i]);
        args.emplace_back(deleteStatus);
        return {QStringLiteral("delete from %1 where %2 = ? and %3 in (%4) and not exists (select 1 from %5 where %5.%6 = %1.%3 and %5.%7 = ?)")
                    .arg(Table(), Quote(QStringLiteral("TableName")), Quote(QStringLiteral("RowId")),
                         QStringList(qsizetype(last - first), QStringLiteral("?")).join(QLatin1Char(',')), table,
                         Quote(mapping->PK()->Name()), Quote(StatusColumn(*mapping)->Name())),
                std::move(args)};
    }

    //! A query of the identities (Id, Version) of the rows of T deleted here before `before` whose
    //! deletion is unsettled and which are no longer stored, with the version -1, which no server
    //! row has: a repair that counts them as local rows asks the server for each of them.
    template <typename T>
    [[nodiscard]] static Statement ExpiredIdentities(Common::System::DateTime before)
    {
        const auto mapping = Common::Sqlite::Database::TableMapping::Get<T>();
        return {QStringLiteral("select %1 as Id, -1 as Version from %2 where %3 = ? and %4 < ? and %1 not in (select %5 from %6)")
                    .arg(Quote(QStringLiteral("RowId")), Table(), Quote(QStringLiteral("TableName")),
                         Quote(QStringLiteral("DeletedAt")), Quote(mapping->PK()->Name()), Quote(mapping->TableName())),
                {mapping->TableName(), Common::Sqlite::Database::SqlValue::FromDateTime(before)}};
    }

    //! Makes the table when it is missing (once per instance); with `withSentCreations` the table
    //! of the sent marks too, which a local deletion reads.
    [[nodiscard]] QCoro::Task<void> EnsureTables(bool withSentCreations = false) const
    {
        if (!_tableReady) {
            QCoro::Task<Common::Sqlite::Database::CreateTablesResult> created =
                _connection->template CreateTableAsync<Models::Database::UnsettledDeletion>();
            (void)co_await std::move(created);
            _tableReady = true;
        }
        if (withSentCreations && !_sentTableReady) {
            QCoro::Task<Common::Sqlite::Database::CreateTablesResult> created =
                _connection->template CreateTableAsync<Models::Database::SentCreation>();
            (void)co_await std::move(created);
            _sentTableReady = true;
        }
    }

private:
    [[nodiscard]] static QString Quote(const QString& name) { return Common::Sqlite::Database::SqlIdentifier::Quote(name); }
    [[nodiscard]] static QString Table()
    {
        return Quote(Common::Sqlite::Database::TableMapping::Get<Models::Database::UnsettledDeletion>()->TableName());
    }
    [[nodiscard]] static const Common::Sqlite::Database::TableMapping::Column* StatusColumn(
        const Common::Sqlite::Database::TableMapping& mapping)
    {
        const auto* status = mapping.FindColumnWithPropertyName(QStringLiteral("SyncStatus"));
        if (!status || !mapping.PK())
            throw Common::System::NotSupportedException(
                QStringLiteral("%1 has no primary key or no column SyncStatus.").arg(mapping.MappedTypeName()));
        return status;
    }

    Connection _connection;
    //! Another task may make a table at the same time; making it twice is harmless.
    mutable std::atomic<bool> _tableReady = false;
    mutable std::atomic<bool> _sentTableReady = false;
};

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement
