#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/GuardedSyncWriter.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/SentCreations.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IStoreFailureCounter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IUploadReplyWriter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncTuning.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The entity's writer of server rows in a run, over the guarded writes: an existing row is
//! replaced only while it is unmodified, so a local edit made while the run goes on is never
//! overwritten. Push buffers; once `rowsPerTransaction` rows are buffered they are written at
//! once, as upsert statements of the 999-value budget inside one transaction (one job on the
//! connection), which also keeps deleted the rows whose deletion here is unsettled (see
//! GuardedSyncWriter); Flush writes the rest. A batch that fails is written again row by row; a
//! row that fails there too is handed to the row-failure handler and counted, and the push or
//! flush still succeeds.
//!
//! It also makes the upload workers' conditional writes (a reply over the row as uploaded, a
//! SyncError alone, the marks of sent creates). One producer at a time; the writer must outlive
//! its tasks.
template <typename T>
class SqlStreamedGuardedUpsert final : public Common::Streaming::IStreamedOperation<std::shared_ptr<T>>,
                                       public IStoreFailureCounter,
                                       public IUploadReplyWriter<T>
{
public:
    using Item = std::shared_ptr<T>;
    using Writer = std::shared_ptr<const EntityManagement::GuardedSyncWriter<T>>;
    //! Receives a row that could not be stored and the failure of its own statement.
    using RowFailureHandler = std::function<void(const Item& row, std::exception_ptr failure)>;

    SqlStreamedGuardedUpsert(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
                             Writer writer, RowFailureHandler rowFailed = RowFailureHandler(),
                             int rowsPerTransaction = SyncTuning::UpsertRowsPerTransaction)
        : _connection(Common::SimpleContracts::NotNull(std::move(connection)))
        , _writer(Common::SimpleContracts::NotNull(std::move(writer)))
        , _mapping(Common::Sqlite::Database::TableMapping::Get<T>())
        , _rowFailed(std::move(rowFailed))
        , _itemsPerFlush(std::max(rowsPerTransaction, 1))
        , _sentCreations(_connection)
    {
        _items.reserve(static_cast<std::size_t>(_itemsPerFlush));
    }

    [[nodiscard]] QCoro::Task<> Push(Item item) override
    {
        if (!item)
            throw Common::System::ArgumentNullException(QStringLiteral("item"));
        _items.push_back(std::move(item));
        if (static_cast<int>(_items.size()) >= _itemsPerFlush)
            return Flush();
        return Ready();
    }

    [[nodiscard]] QCoro::Task<> Flush() override
    {
        if (_items.empty())
            co_return;
        std::vector<Item> batch;
        batch.swap(_items);
        _items.reserve(static_cast<std::size_t>(_itemsPerFlush));
        std::exception_ptr failure;
        try {
            QCoro::Task<void> written = WriteAll(batch);
            co_await std::move(written);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            co_return;
        // The batch's own failure is not recorded: only rows that fail alone are.
        for (const Item& row : batch) {
            std::exception_ptr rowFailure;
            try {
                QCoro::Task<bool> written = _writer->UpsertUnlessChanged(row);
                co_await std::move(written);
            } catch (...) {
                rowFailure = std::current_exception();
            }
            if (rowFailure) {
                ++_failures;
                if (_rowFailed)
                    _rowFailed(row, rowFailure);
            }
        }
    }

    [[nodiscard]] std::int32_t StoreFailures() const override { return _failures; }
    [[nodiscard]] std::size_t ItemsPerBatch() const { return _writer->RowsPerUpsert(); }

    [[nodiscard]] QCoro::Task<void> StoreUploadReply(Item reply, Item uploaded, QString insertStatus,
                                                     QString updateStatus, QString deleteStatus) override
    {
        using Common::Sqlite::Database::SqlIdentifier;
        using Common::Sqlite::Database::SqlValue;
        QCoro::Task<bool> replaced = _writer->ReplaceIfUnchanged(uploaded, reply);
        if (co_await std::move(replaced))
            co_return;
        // Changed locally since the upload read it: keep the local data, take the server's
        // version; an insertion now exists on the server, so a later edit goes up as an update.
        const auto* version = RequireColumn("Version");
        const QString status = SqlIdentifier::Quote(RequireColumn("SyncStatus")->Name());
        QString keep = QStringLiteral("update ") + SqlIdentifier::Quote(_mapping->TableName()) + QStringLiteral(" set ")
            + SqlIdentifier::Quote(version->Name()) + QStringLiteral("=?,") + status + QStringLiteral("=case when ")
            + status + QStringLiteral("=? then ? else ") + status + QStringLiteral(" end where ")
            + SqlIdentifier::Quote(_mapping->PK()->Name()) + QStringLiteral("=?");
        QCoro::Task<int> kept = _connection->ExecuteAsync(
            std::move(keep), {version->GetValue(reply.get()), SqlValue(insertStatus), SqlValue(updateStatus),
                              _mapping->PK()->GetValue(uploaded.get())});
        if (co_await std::move(kept) > 0)
            co_return;
        // Deleted locally while the request was under way: the server has the row now, so it
        // stays as a deletion to be sent.
        auto deletion = std::make_shared<T>(*reply);
        deletion->SetSyncStatus(std::move(deleteStatus));
        QCoro::Task<bool> left = _writer->UpsertUnlessChanged(std::move(deletion));
        co_await std::move(left);
    }

    [[nodiscard]] QCoro::Task<EntityManagement::CreationMark> MarkCreationSent(Item row, QString insertStatus,
                                                                               QString bodyHash) override
    {
        if (!row)
            throw Common::System::ArgumentNullException(QStringLiteral("row"));
        QCoro::Task<EntityManagement::CreationMark> marked =
            _sentCreations.MarkIfPending(*row, std::move(insertStatus), std::move(bodyHash));
        co_return co_await std::move(marked);
    }

    [[nodiscard]] QCoro::Task<void> ForgetSettledCreations(QString insertStatus) override
    {
        return _sentCreations.ForgetSettled<T>(std::move(insertStatus));
    }

    [[nodiscard]] QCoro::Task<void> DeleteUploaded(Item uploaded) override
    {
        using Common::Sqlite::Database::SqlIdentifier;
        if (!uploaded)
            throw Common::System::ArgumentNullException(QStringLiteral("uploaded"));
        const auto* status = RequireColumn("SyncStatus");
        QString sql = QStringLiteral("delete from ") + SqlIdentifier::Quote(_mapping->TableName())
            + QStringLiteral(" where ") + SqlIdentifier::Quote(_mapping->PK()->Name()) + QStringLiteral("=? and ")
            + SqlIdentifier::Quote(status->Name()) + QStringLiteral(" is ?");
        QCoro::Task<int> deleted = _connection->ExecuteAsync(
            std::move(sql), {_mapping->PK()->GetValue(uploaded.get()), status->GetValue(uploaded.get())});
        co_await std::move(deleted);
    }

    [[nodiscard]] QCoro::Task<void> StoreSyncError(Item row) override
    {
        if (!row)
            throw Common::System::ArgumentNullException(QStringLiteral("row"));
        QCoro::Task<bool> written = _writer->UpdateSyncError(row->Id, row->GetSyncError());
        co_await std::move(written);
    }

private:
    static QCoro::Task<> Ready() { co_return; }

    [[nodiscard]] const Common::Sqlite::Database::TableMapping::Column* RequireColumn(const char* property) const
    {
        const auto* column = _mapping->FindColumnWithPropertyName(QString::fromLatin1(property));
        if (!column)
            throw Common::System::NotSupportedException(
                QStringLiteral("%1 has no column %2.").arg(_mapping->MappedTypeName(), QString::fromLatin1(property)));
        return column;
    }

    //! The rows' statements and the restored deletions, in one transaction.
    [[nodiscard]] QCoro::Task<void> WriteAll(const std::vector<Item>& rows)
    {
        QCoro::Task<void> ensured = _writer->EnsureTables();
        co_await std::move(ensured);
        QCoro::Task<> written = _connection->RunInTransactionAsync(
            [statements = _writer->UpsertStatements(rows),
             restore = _writer->RestoreDeletionsStatement()](Common::Sqlite::Database::SQLiteConnection& connection) {
                for (const auto& [sql, args] : statements)
                    connection.Execute(sql, args);
                connection.Execute(restore.first, restore.second);
            });
        co_await std::move(written);
    }

    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> _connection;
    Writer _writer;
    std::shared_ptr<const Common::Sqlite::Database::TableMapping> _mapping;
    RowFailureHandler _rowFailed;
    int _itemsPerFlush;
    std::vector<Item> _items;
    std::int32_t _failures = 0;
    EntityManagement::SentCreations _sentCreations;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
