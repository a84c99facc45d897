/*
 * Keeps both SQLite codes of a failure: the primary code is the low byte, so 1555 gives 19, and
 * the shorter constructor passes its one code on as both.
 */
#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"

namespace Lumivast::Common::Sqlite::Database {

SQLiteException::SQLiteException(int result, QString message, std::exception_ptr innerException)
    : SQLiteException(result, result, std::move(message), std::move(innerException))
{
}

SQLiteException::SQLiteException(int result, int extendedResult, QString message,
                                 std::exception_ptr innerException)
    : Exception(std::move(message), std::move(innerException))
    , _result(result & 0xff)
    , _extendedResult(extendedResult)
{
}

} // namespace Lumivast::Common::Sqlite::Database
