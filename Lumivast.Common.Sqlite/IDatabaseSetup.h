#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Events/ConnectionEventArgs.h"
#include "Lumivast.Common.Sqlite/ISchemaManager.h"
#include "Lumivast.Common/System/Event.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Lumivast::Common::Sqlite {

//! Opens, closes and sets up the schema of the connections by label. A null label means the
//! main connection's label.
class IDatabaseSetup
{
public:
    //! Raised after a connection has been set up, with the setup object as sender.
    using ConnectionSetupEvent = System::Event<IDatabaseSetup&, const Events::ConnectionEventArgs&>;

    virtual ~IDatabaseSetup() = default;

    //! Subscribe and unsubscribe through the event itself (safe from any thread).
    [[nodiscard]] virtual ConnectionSetupEvent& ConnectionSetup() = 0;
    //! Opens the database of the label and returns its connection.
    virtual std::shared_ptr<Database::SQLiteAsyncConnectionExt> SetupConnection(const QString& connectionLabel) = 0;
    //! Forgets the label at once and closes its connection after the work queued on it.
    [[nodiscard]] virtual QCoro::Task<> CloseConnection(const QString& connectionLabel) = 0;
    //! Records the schema manager for the label and updates (or recreates) the schema.
    [[nodiscard]] virtual QCoro::Task<> ApplySchema(std::shared_ptr<ISchemaManager> schema,
                                                   const QString& connectionLabel) = 0;
};

} // namespace Lumivast::Common::Sqlite
