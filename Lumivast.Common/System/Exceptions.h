/*
 * Defines a family of exception types whose place in the hierarchy decides which handlers catch
 * them. The macro's types differ in name, base and default text only; construction, message
 * storage and type naming come from Exception. When a message is null, RawMessage reaches the
 * DefaultMessage override of the thrown type. ObjectDisposedException is written out by hand
 * because it also carries an object name.
 */
#pragma once

// The standard failures of the platform layer, each with the platform's default text. They are
// small enough to share one header; the ones with behaviour of their own have their own files
// (ArgumentException.h, AggregateException.h).

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"

// Inheriting the constructors gives each type the message and inner exception parameters of its
// base. A type thrown without arguments has a null message and so shows defaultText:
// TimeoutException() reads "The operation has timed out.", while TimeoutException("x") reads "x".
// defaultText must be a string literal, as QStringLiteral builds the string at compile time. The
// macro ends without a semicolon, so each use supplies one.
#define LUMIVAST_DECLARE_EXCEPTION(Name, Base, defaultText)                                       \
    class Name : public Base                                                                       \
    {                                                                                              \
    public:                                                                                        \
        using Base::Base;                                                                          \
                                                                                                   \
    protected:                                                                                     \
        [[nodiscard]] QString DefaultMessage() const override                                      \
        {                                                                                          \
            return QStringLiteral(defaultText);                                                    \
        }                                                                                          \
    }

namespace Lumivast::Common::System {

// Stands first because a base class must be complete before another type derives from it.
// TargetInvocationException derives from Exception directly, so a handler for SystemException does
// not catch it.
LUMIVAST_DECLARE_EXCEPTION(SystemException, Exception, "System error.");
// A handler for this type also catches ObjectDisposedException; put the handler for the latter
// first where the two need different treatment.
LUMIVAST_DECLARE_EXCEPTION(InvalidOperationException, SystemException,
                           "Operation is not valid due to the current state of the object.");
LUMIVAST_DECLARE_EXCEPTION(NotSupportedException, SystemException,
                           "Specified method is not supported.");
LUMIVAST_DECLARE_EXCEPTION(NotImplementedException, SystemException,
                           "The method or operation is not implemented.");
LUMIVAST_DECLARE_EXCEPTION(OperationCanceledException, SystemException,
                           "The operation was canceled.");
// Derives from OperationCanceledException, so code that handles cancellation by the base type
// covers cancelled tasks too.
LUMIVAST_DECLARE_EXCEPTION(TaskCanceledException, OperationCanceledException,
                           "A task was canceled.");
LUMIVAST_DECLARE_EXCEPTION(TimeoutException, SystemException, "The operation has timed out.");
LUMIVAST_DECLARE_EXCEPTION(FormatException, SystemException,
                           "One of the identified items was in an invalid format.");
//! A text that is no valid URI.
LUMIVAST_DECLARE_EXCEPTION(UriFormatException, FormatException,
                           "Invalid URI: The format of the URI could not be determined.");
LUMIVAST_DECLARE_EXCEPTION(InvalidCastException, SystemException, "Specified cast is not valid.");
LUMIVAST_DECLARE_EXCEPTION(NullReferenceException, SystemException,
                           "Object reference not set to an instance of an object.");
LUMIVAST_DECLARE_EXCEPTION(KeyNotFoundException, SystemException,
                           "The given key was not present in the dictionary.");
LUMIVAST_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException,
                           "Index was outside the bounds of the array.");
LUMIVAST_DECLARE_EXCEPTION(ArithmeticException, SystemException,
                           "Overflow or underflow in the arithmetic operation.");
// TimeSpan arithmetic throws this when a result leaves the 64-bit tick range; a handler for
// ArithmeticException catches it as well.
LUMIVAST_DECLARE_EXCEPTION(OverflowException, ArithmeticException,
                           "Arithmetic operation resulted in an overflow.");
LUMIVAST_DECLARE_EXCEPTION(DivideByZeroException, ArithmeticException,
                           "Attempted to divide by zero.");
LUMIVAST_DECLARE_EXCEPTION(UnauthorizedAccessException, SystemException,
                           "Attempted to perform an unauthorized operation.");
// Base of the file, directory and path failures below. UnauthorizedAccessException is not among
// them and needs its own handler.
LUMIVAST_DECLARE_EXCEPTION(IOException, SystemException, "I/O error occurred.");
LUMIVAST_DECLARE_EXCEPTION(FileNotFoundException, IOException, "Unable to find the specified file.");
LUMIVAST_DECLARE_EXCEPTION(DirectoryNotFoundException, IOException,
                           "Attempted to access a path that is not on the disk.");
LUMIVAST_DECLARE_EXCEPTION(PathTooLongException, IOException,
                           "The specified file name or path is too long, or a component of the "
                           "specified path is too long.");
LUMIVAST_DECLARE_EXCEPTION(MissingMethodException, SystemException,
                           "Attempted to access a missing method.");
//! The wrapper of a failure raised by code called indirectly; its inner failure is the real one.
LUMIVAST_DECLARE_EXCEPTION(TargetInvocationException, Exception,
                           "Exception has been thrown by the target of an invocation.");

//! Access to an object after its disposal; the message names the object.
class ObjectDisposedException : public InvalidOperationException
{
public:
    // The first argument is the object's name, not the message as in the macro's types: a single
    // string passed here names the object.
    explicit ObjectDisposedException(QString objectName = QString(), QString message = QString(),
                                     std::exception_ptr innerException = nullptr);

    // The reference lives only as long as this exception; copy the name if it must outlast the
    // handler.
    [[nodiscard]] const QString& ObjectName() const noexcept { return _objectName; }
    // FullText() and what() call Message() virtually, so they show the text this override returns.
    [[nodiscard]] QString Message() const override;

protected:
    [[nodiscard]] QString DefaultMessage() const override;

private:
    QString _objectName;
};

} // namespace Lumivast::Common::System
