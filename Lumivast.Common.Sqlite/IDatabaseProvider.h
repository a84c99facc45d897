#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"

#include <QString>

#include <memory>

namespace Lumivast::Common::Sqlite {

//! Hands out the open connections by label. A null label means the main connection's label.
class IDatabaseProvider
{
public:
    virtual ~IDatabaseProvider() = default;

    //! The connection of the main label, or null when it is not set up.
    [[nodiscard]] virtual std::shared_ptr<Database::SQLiteAsyncConnectionExt> MainConnection() const = 0;
    //! The connection of the label, or null when the label is not set up.
    [[nodiscard]] virtual std::shared_ptr<Database::SQLiteAsyncConnectionExt>
    GetConnectionByLabel(const QString& connectionLabel) const = 0;
    //! The label under which this very connection object is held, or a null text.
    [[nodiscard]] virtual QString
    GetLabelForConnection(const std::shared_ptr<Database::SQLiteAsyncConnectionExt>& connection) const = 0;
};

} // namespace Lumivast::Common::Sqlite
