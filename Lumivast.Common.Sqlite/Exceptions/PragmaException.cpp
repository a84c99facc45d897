#include "Lumivast.Common.Sqlite/Exceptions/PragmaException.h"

namespace Lumivast::Common::Sqlite::Exceptions {

PragmaException::PragmaException(int r, QString message)
    : SQLiteException(r, std::move(message))
{
}

PragmaException::PragmaException(const Database::SQLiteException& exception)
    : SQLiteException(exception.Result(), exception.ExtendedResult(), exception.Message())
{
}

PragmaException::PragmaException(const QString& message, const Database::SQLiteException& exception)
    : SQLiteException(exception.Result(), exception.ExtendedResult(), message + QStringLiteral(": ") + exception.Message(),
                      std::make_exception_ptr(exception))
{
}

void PragmaException::SetInnerException(std::exception_ptr innerException)
{
    // Assigns only the System::Exception base, rebuilt from the current message and the new inner
    // exception, so the result codes kept in SQLiteException are not touched.
    System::Exception::operator=(System::Exception(RawMessage(), std::move(innerException)));
}

} // namespace Lumivast::Common::Sqlite::Exceptions
