#include "Lumivast.EntityModel.Synchronization/Services/Database/SqlViewManager.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database {

SqlViewManager::SqlViewManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection)
    : _connection(std::move(connection))
{
    if (!_connection)
        throw Common::System::ArgumentNullException(QStringLiteral("connection"));
}

QCoro::Task<> SqlViewManager::Ensure(std::shared_ptr<Common::Sqlite::Views::ISqliteView> view)
{
    if (!view)
        throw Common::System::ArgumentNullException(QStringLiteral("view"));
    bool added = false;
    {
        const std::scoped_lock lock(_mutex);
        added = _createdViews.insert(view).second;
    }
    if (added) {
        QCoro::Task<> creating = view->Create(_connection);
        co_await std::move(creating);
    }
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
