/*
 * Maps a failed write to a more specific exception by its SQLite result code.
 */
#include "Lumivast.Common.Sqlite/Exceptions/WriteFailureTranslation.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common.Sqlite/Exceptions/DiskFullException.h"
#include "Lumivast.Common.Sqlite/Exceptions/UniqueConstraintViolationException.h"

namespace Lumivast::Common::Sqlite::Exceptions {

// The failure must not be null, since rethrowing a null pointer is undefined.
std::exception_ptr WriteFailureTranslation::Translate(const std::exception_ptr& failure)
{
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown and caught here to learn
        // its type; nothing escapes to the caller.
        std::rethrow_exception(failure);
    } catch (const Database::SQLiteException& error) {
        if (error.Result() == Database::SQLiteException::Constraint)
            return std::make_exception_ptr(UniqueConstraintViolationException(
                QStringLiteral("Unable to insert an entity, constraints failed!"), failure));
        if (error.Result() == Database::SQLiteException::Full)
            return std::make_exception_ptr(
                DiskFullException(QStringLiteral("A sqlite operation failed because the disk is full!"), failure));
        // Other codes keep the same exception object, so its type and details survive.
        return failure;
    } catch (...) {
        return failure;
    }
}

} // namespace Lumivast::Common::Sqlite::Exceptions
