/*
 * Implements the exceptions for bad arguments and for the use of disposed objects. Each type
 * stores its parameter or object name, directly or through its base, and Message appends that name
 * to the raw message. The DefaultMessage overrides give each type its own fixed text.
 */
#include "Lumivast.Common/System/ArgumentException.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::System {

ArgumentException::ArgumentException(QString message, QString paramName,
                                     std::exception_ptr innerException)
    : Exception(std::move(message), std::move(innerException))
    , _paramName(std::move(paramName))
{
}

ArgumentException::ArgumentException(QString message, std::exception_ptr innerException)
    : Exception(std::move(message), std::move(innerException))
{
}

QString ArgumentException::Message() const
{
    // The name is added on reading and never stored in the raw text: "Bad" with the name "x" reads
    // "Bad (Parameter 'x')".
    QString message = RawMessage();
    if (!_paramName.isEmpty())
        message += QStringLiteral(" (Parameter '%1')").arg(_paramName);
    return message;
}

QString ArgumentException::DefaultMessage() const
{
    return QStringLiteral("Value does not fall within the expected range.");
}

// Takes the name first, while the base takes the message first, hence the swapped arguments.
ArgumentNullException::ArgumentNullException(QString paramName, QString message)
    : ArgumentException(std::move(message), std::move(paramName))
{
}

// With an inner exception as second argument the text is the message, and the parameter name stays
// empty.
ArgumentNullException::ArgumentNullException(QString message, std::exception_ptr innerException)
    : ArgumentException(std::move(message), std::move(innerException))
{
}

QString ArgumentNullException::DefaultMessage() const
{
    return QStringLiteral("Value cannot be null.");
}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(QString paramName, QString message)
    : ArgumentException(std::move(message), std::move(paramName))
{
}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(QString message,
                                                         std::exception_ptr innerException)
    : ArgumentException(std::move(message), std::move(innerException))
{
}

QString ArgumentOutOfRangeException::DefaultMessage() const
{
    return QStringLiteral("Specified argument was out of the range of valid values.");
}

// Derives from InvalidOperationException, so a handler for ArgumentException does not catch it.
ObjectDisposedException::ObjectDisposedException(QString objectName, QString message,
                                                 std::exception_ptr innerException)
    : InvalidOperationException(std::move(message), std::move(innerException))
    , _objectName(std::move(objectName))
{
}

QString ObjectDisposedException::Message() const
{
    QString message = RawMessage();
    // The object name goes on a line of its own, and an empty name adds nothing.
    if (!_objectName.isEmpty())
        message += QStringLiteral("\nObject name: '%1'.").arg(_objectName);
    return message;
}

QString ObjectDisposedException::DefaultMessage() const
{
    return QStringLiteral("Cannot access a disposed object.");
}

} // namespace Lumivast::Common::System
