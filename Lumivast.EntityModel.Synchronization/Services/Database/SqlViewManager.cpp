/*
 * Remembers which view objects were already requested on one connection, so that Ensure passes
 * only the first request on to the view.
 */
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
        // Recorded before creation, so a concurrent second caller returns without waiting for it.
        // The lock ends here because a coroutine may resume on another thread.
        added = _createdViews.insert(view).second;
    }
    if (added)
        co_await view->Create(_connection);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
