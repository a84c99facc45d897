#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Views/ISqliteView.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <mutex>
#include <set>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

//! The views created on one connection: each view object is created at most once. Thread-safe.
class SqlViewManager
{
public:
    //! ArgumentNullException("connection") for none.
    explicit SqlViewManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection);

    //! Creates the view on the connection unless this manager created it before; then it
    //! completes at once. A view whose creation fails counts as created (it is not tried again).
    [[nodiscard]] QCoro::Task<> Ensure(std::shared_ptr<Common::Sqlite::Views::ISqliteView> view);

private:
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> _connection;
    std::mutex _mutex;
    std::set<std::shared_ptr<Common::Sqlite::Views::ISqliteView>> _createdViews;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
