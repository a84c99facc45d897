/*
 * Translates database failures into the exception types that repository callers catch. A failure
 * is rethrown to learn its type; a bare SQLite error is mapped by its result code, while a failure
 * the connection has already translated is first opened to reach the SQLite error inside.
 */
#include "Lumivast.EntityModel.Sqlite/detail/WriteFailures.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common.Sqlite/Exceptions/DiskFullException.h"
#include "Lumivast.Common.Sqlite/Exceptions/UniqueConstraintViolationException.h"
#include "Lumivast.EntityModel.Sqlite/Exceptions/DiskFullException.h"
#include "Lumivast.EntityModel/UniqueConstraintViolationException.h"

namespace Lumivast::EntityModel::SQLite::detail {

namespace {

// The error picks the new type and the failure becomes its inner exception, so both arguments must
// describe the same exception.
std::exception_ptr FromSqlite(const Common::Sqlite::Database::SQLiteException& error, const std::exception_ptr& failure)
{
    if (error.Result() == Common::Sqlite::Database::SQLiteException::Constraint)
        return std::make_exception_ptr(
            UniqueConstraintViolationException(QStringLiteral("Unable to insert an entity, constraints failed!"), failure));
    if (error.Result() == Common::Sqlite::Database::SQLiteException::Full)
        return std::make_exception_ptr(
            Sqlite::Exceptions::DiskFullException(QStringLiteral("A sqlite operation failed because the disk is full!"), failure));
    return failure;
}

//! The SQLite error inside one of the connection's translated failures.
std::exception_ptr Unwrap(const Common::System::Exception& translated, const std::exception_ptr& failure)
{
    // Without an inner exception there is no result code to map, so the translated failure stands.
    const std::exception_ptr inner = translated.InnerException();
    if (!inner)
        return failure;
    try {
        std::rethrow_exception(inner);
    } catch (const Common::Sqlite::Database::SQLiteException& error) {
        // Passing the inner pointer drops the connection's wrapper: a constraint error inside it
        // ends up directly under the new exception, not two levels down.
        return FromSqlite(error, inner);
    } catch (...) {
        return failure;
    }
}

} // namespace

// The pointer must not be null, since rethrowing a null one is undefined behaviour.
std::exception_ptr ProcessWriteFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Common::Sqlite::Database::SQLiteException& error) {
        return FromSqlite(error, failure);
    } catch (const Common::Sqlite::Exceptions::UniqueConstraintViolationException& translated) {
        return Unwrap(translated, failure);
    } catch (const Common::Sqlite::Exceptions::DiskFullException& translated) {
        return Unwrap(translated, failure);
    } catch (...) {
        return failure;
    }
}

} // namespace Lumivast::EntityModel::SQLite::detail
