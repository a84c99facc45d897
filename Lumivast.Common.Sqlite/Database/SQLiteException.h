#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::Common::Sqlite::Database {

//! A failure reported by SQLite: its message and its result code. `Result()` is the primary code
//! (the extended code masked to its low byte), which is what callers compare against.
class SQLiteException : public System::Exception
{
public:
    static constexpr int Error = 1;
    static constexpr int Busy = 5;
    static constexpr int Locked = 6;
    static constexpr int ReadOnly = 8;
    static constexpr int IOError = 10;
    static constexpr int Corrupt = 11;
    static constexpr int Full = 13;
    static constexpr int CannotOpen = 14;
    static constexpr int Constraint = 19;
    static constexpr int Misuse = 21;

    SQLiteException(int result, QString message, std::exception_ptr innerException = nullptr);
    //! With the extended code SQLite reported (SQLITE_CONSTRAINT_PRIMARYKEY, ...).
    SQLiteException(int result, int extendedResult, QString message,
                    std::exception_ptr innerException = nullptr);

    //! The primary result code (5 busy, 13 full, 19 constraint, ...).
    [[nodiscard]] int Result() const noexcept { return _result; }
    //! The extended result code; equal to Result() when SQLite gave none.
    [[nodiscard]] int ExtendedResult() const noexcept { return _extendedResult; }

private:
    int _result;
    int _extendedResult;
};

} // namespace Lumivast::Common::Sqlite::Database
