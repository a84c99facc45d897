#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>

namespace Lumivast::Common::System {

//! Root of every exception this system throws: a message, an optional inner exception and the
//! dotted full type name of the thrower. Copyable (a thrown exception is copied), immutable after
//! construction, so one instance may be read from several threads (an aggregate's inner failures).
class Exception : public std::exception
{
public:
    //! A null message stands for the type's default text ("Exception of type 'X' was thrown.").
    explicit Exception(QString message = QString(), std::exception_ptr innerException = nullptr);
    ~Exception() override = default;

    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    Exception(Exception&&) noexcept = default;
    Exception& operator=(Exception&&) noexcept = default;

    //! The text of this failure; derived types may add to it (the parameter of an argument error).
    [[nodiscard]] virtual QString Message() const;
    [[nodiscard]] std::exception_ptr InnerException() const noexcept { return _innerException; }
    //! The dotted full name of the most-derived type.
    [[nodiscard]] virtual QString TypeName() const;
    //! Type, message and inner failures, as a diagnostic text ("System.X: message ---> ...").
    [[nodiscard]] virtual QString FullText() const;

    [[nodiscard]] const char* what() const noexcept override;

protected:
    //! The message as given to the constructor, or the type's default text when it was null.
    [[nodiscard]] QString RawMessage() const;
    //! The default text of a type whose constructor got no message.
    [[nodiscard]] virtual QString DefaultMessage() const;

private:
    QString _message;
    std::exception_ptr _innerException;
    mutable std::shared_ptr<const QByteArray> _what;
};

//! The message of any exception: `Message()` of ours, `what()` of a foreign one.
[[nodiscard]] QString ExceptionMessage(const std::exception_ptr& exception);
//! The full text of any exception; a foreign one reads "{demangled type}: {what()}".
[[nodiscard]] QString ExceptionFullText(const std::exception_ptr& exception);
//! The dotted full type name of any exception held by the pointer.
[[nodiscard]] QString ExceptionTypeName(const std::exception_ptr& exception);
//! The inner exception of one of ours; null for a foreign one.
[[nodiscard]] std::exception_ptr ExceptionInner(const std::exception_ptr& exception);

} // namespace Lumivast::Common::System
