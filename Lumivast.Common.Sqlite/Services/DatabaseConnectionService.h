#pragma once

#include "Lumivast.Common.Sqlite/Configurations/IDatabaseConfiguration.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteOpenFlags.h"
#include "Lumivast.Common.Sqlite/ISchemaManager.h"
#include "Lumivast.Common.Sqlite/Services/IDatabaseConnectionService.h"
#include "Lumivast.Common/Collection/OrderedMap.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace Lumivast::Common::Sqlite::Services {

//! Keeps one open connection per label (exact, case-sensitive labels; a null label is "MAIN"),
//! hands them out, remembers the schema manager applied to each, and closes them on request. The
//! database file of a label is the configuration's folder and file name of the label.
//!
//! Set-up, look-up and closing are serialised by one re-entrant lock; the connection is opened
//! under it, the event is raised outside it. Statements on the connections are serialised by
//! each connection itself. Safe from any thread.
class DatabaseConnectionService : public IDatabaseConnectionService
{
public:
    using AsyncConnection = std::shared_ptr<Database::SQLiteAsyncConnectionExt>;

    static inline const QString MainConnectionLabel = QStringLiteral("MAIN");

    //! One label's connection and the schema manager last applied to it.
    struct ConnectionEntry
    {
        explicit ConnectionEntry(AsyncConnection connection)
            : Connection(std::move(connection))
        {
        }

        AsyncConnection Connection;
        std::shared_ptr<ISchemaManager> Schema;
    };

    //! ArgumentNullException("databaseConfiguration") for null.
    explicit DatabaseConnectionService(std::shared_ptr<Configurations::IDatabaseConfiguration> databaseConfiguration);
    ~DatabaseConnectionService() override = default;
    DatabaseConnectionService(const DatabaseConnectionService&) = delete;
    DatabaseConnectionService& operator=(const DatabaseConnectionService&) = delete;

    //! When set, ApplySchema recreates the schema instead of updating it.
    [[nodiscard]] bool ForceSchemaRecreation() const noexcept { return _forceSchemaRecreation.load(); }
    void SetForceSchemaRecreation(bool value) noexcept { _forceSchemaRecreation.store(value); }
    //! How new connections store date-times (as ticks by default).
    [[nodiscard]] bool StoreDateTimeAsTicks() const noexcept { return _storeDateTimeAsTicks.load(); }
    void SetStoreDateTimeAsTicks(bool value) noexcept { _storeDateTimeAsTicks.store(value); }
    //! How new connections open their file (read-write and create by default).
    [[nodiscard]] Database::SQLiteOpenFlags OpenFlags() const noexcept
    {
        return Database::SQLiteOpenFlags::fromInt(_openFlags.load());
    }
    void SetOpenFlags(Database::SQLiteOpenFlags flags) noexcept { _openFlags.store(flags.toInt()); }

    [[nodiscard]] ConnectionSetupEvent& ConnectionSetup() override { return _connectionSetup; }

    //! Opens the label's database and stores its connection, then raises ConnectionSetup on the
    //! calling thread. InvalidOperationException "A connection with label {0} has already been
    //! setup" for a label that is open; SQLite's error when the file cannot be opened (nothing is
    //! stored then). A failing handler fails the call, and the label stays set up.
    AsyncConnection SetupConnection(const QString& connectionLabel) override;
    //! A new connection on the file, with this service's open flags and date-time storage, time
    //! spans as ticks and the date-time text format "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff".
    [[nodiscard]] virtual AsyncConnection CreateSqliteConnection(const QString& databasePath);
    //! The database path of a label (used as it is): the folder and the file name, joined.
    [[nodiscard]] QString BuildConnectionString(const QString& connectionLabel) const;
    //! The label, or "MAIN" for a null one.
    [[nodiscard]] static QString ResolveConnectionLabel(const QString& connectionLabel);

    [[nodiscard]] AsyncConnection MainConnection() const override;
    [[nodiscard]] AsyncConnection GetConnectionByLabel(const QString& connectionLabel) const override;
    //! A copy of the label's entry, or none.
    [[nodiscard]] std::optional<ConnectionEntry> GetConnectionEntryByLabel(const QString& connectionLabel) const;
    [[nodiscard]] std::shared_ptr<ISchemaManager> GetSchemaManager(const QString& connectionLabel) const override;
    //! The first label whose entry holds this very connection object (identity), or a null text.
    [[nodiscard]] QString GetLabelForConnection(const AsyncConnection& connection) const override;

    //! Records the schema manager for the label, then updates the schema (recreates it with
    //! ForceSchemaRecreation). InvalidOperationException "There is no connection with label {0}"
    //! for a label that is not set up.
    [[nodiscard]] QCoro::Task<> ApplySchema(std::shared_ptr<ISchemaManager> schema,
                                           const QString& connectionLabel) override;
    //! Recreate or Update of the schema manager on the connection, per ForceSchemaRecreation.
    [[nodiscard]] QCoro::Task<> ApplySchema(std::shared_ptr<ISchemaManager> schema, AsyncConnection connection);

    //! Forgets the label at once (InvalidOperationException "There is no connection with label
    //! {0}" when it is not set up), then closes the connection after the work already queued on
    //! it; later operations on that connection fail with ObjectDisposedException. A failing close
    //! is logged, not raised.
    [[nodiscard]] QCoro::Task<> CloseConnection(const QString& connectionLabel) override;
    //! Closes the connection after its queued work; every failure is logged as a Warning.
    [[nodiscard]] static QCoro::Task<> TryCloseConnection(AsyncConnection asyncConnection);

private:
    std::shared_ptr<Configurations::IDatabaseConfiguration> _databaseConfiguration;
    Collection::OrderedMap<QString, ConnectionEntry> _connections;
    mutable std::recursive_mutex _connectionsLock;
    std::atomic<bool> _forceSchemaRecreation{false};
    std::atomic<bool> _storeDateTimeAsTicks{true};
    std::atomic<int> _openFlags{(Database::SQLiteOpenFlag::ReadWrite | Database::SQLiteOpenFlag::Create).toInt()};
    ConnectionSetupEvent _connectionSetup;
};

} // namespace Lumivast::Common::Sqlite::Services
