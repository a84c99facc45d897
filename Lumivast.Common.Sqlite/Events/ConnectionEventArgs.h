/*
 * Carries the shared connection of an event to its handlers and keeps it alive as long as the
 * arguments exist.
 */
#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <memory>

namespace Lumivast::Common::Sqlite::Events {

//! The connection an event is about.
class ConnectionEventArgs
{
public:
    //! ArgumentNullException("connection") for null.
    explicit ConnectionEventArgs(std::shared_ptr<Database::SQLiteAsyncConnectionExt> connection)
        : _connection(std::move(connection))
    {
        // Tests the member, because the parameter has already been moved from.
        if (!_connection)
            throw System::ArgumentNullException(QStringLiteral("connection"));
    }

    // The reference is valid only while these arguments live; copy the pointer to keep the
    // connection longer.
    [[nodiscard]] const std::shared_ptr<Database::SQLiteAsyncConnectionExt>& Connection() const noexcept
    {
        return _connection;
    }

private:
    std::shared_ptr<Database::SQLiteAsyncConnectionExt> _connection;
};

} // namespace Lumivast::Common::Sqlite::Events
