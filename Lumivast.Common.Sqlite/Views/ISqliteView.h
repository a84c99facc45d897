#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Lumivast::Common::Sqlite::Views {

//! An SQL view of a schema: created with the schema and re-created after every migration.
class ISqliteView
{
public:
    using Connection = std::shared_ptr<Database::SQLiteAsyncConnectionExt>;

    virtual ~ISqliteView() = default;

    //! The view's SQL name.
    [[nodiscard]] virtual QString Name() const = 0;
    [[nodiscard]] virtual QCoro::Task<> Create(Connection connection) = 0;
    [[nodiscard]] virtual QCoro::Task<> Drop(Connection connection) = 0;
};

} // namespace Lumivast::Common::Sqlite::Views
