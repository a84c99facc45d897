#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"

namespace Lumivast::Common::Sqlite::Exceptions {

//! Reading or setting a pragma failed in SQLite: the SQLite result code, and a message that names
//! the pragma.
class PragmaException : public Database::SQLiteException
{
public:
    //! That code and message.
    PragmaException(int r, QString message);
    //! The error's code and message.
    explicit PragmaException(const Database::SQLiteException& exception);
    //! The error's code; the message followed by ": " and the error's message; the error as
    //! inner exception.
    PragmaException(const QString& message, const Database::SQLiteException& exception);

    //! Replaces the underlying SQLite error; the message and the result code stay.
    void SetInnerException(std::exception_ptr innerException);
};

} // namespace Lumivast::Common::Sqlite::Exceptions
