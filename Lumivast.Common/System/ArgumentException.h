#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::Common::System {

//! An invalid argument; the message ends with " (Parameter '<name>')" when a name is given.
class ArgumentException : public Exception
{
public:
    explicit ArgumentException(QString message = QString(), QString paramName = QString(),
                               std::exception_ptr innerException = nullptr);
    ArgumentException(QString message, std::exception_ptr innerException);

    [[nodiscard]] const QString& ParamName() const noexcept { return _paramName; }
    [[nodiscard]] QString Message() const override;

protected:
    [[nodiscard]] QString DefaultMessage() const override;

private:
    QString _paramName;
};

//! A null argument. As on the platform, a single text names the parameter, not the message.
class ArgumentNullException : public ArgumentException
{
public:
    explicit ArgumentNullException(QString paramName = QString(), QString message = QString());
    ArgumentNullException(QString message, std::exception_ptr innerException);

protected:
    [[nodiscard]] QString DefaultMessage() const override;
};

//! An argument outside the range of valid values. A single text names the parameter.
class ArgumentOutOfRangeException : public ArgumentException
{
public:
    explicit ArgumentOutOfRangeException(QString paramName = QString(), QString message = QString());
    ArgumentOutOfRangeException(QString message, std::exception_ptr innerException);

protected:
    [[nodiscard]] QString DefaultMessage() const override;
};

} // namespace Lumivast::Common::System
