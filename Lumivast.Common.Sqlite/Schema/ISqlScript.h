#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace Lumivast::Common::Sqlite::Schema {

//! A creation script: statements run after the tables and views of a schema exist, undone on
//! teardown.
class ISqlScript
{
public:
    using Connection = std::shared_ptr<Database::SQLiteAsyncConnectionExt>;

    virtual ~ISqlScript() = default;

    [[nodiscard]] virtual QCoro::Task<> Setup(Connection connection) = 0;
    [[nodiscard]] virtual QCoro::Task<> Teardown(Connection connection) = 0;
};

} // namespace Lumivast::Common::Sqlite::Schema
