#pragma once

#include "Lumivast.Common/System/DateTimeOffset.h"

#include <QMetaType>
#include <QString>

#include <exception>
#include <memory>

namespace Lumivast::ContentModel::Loading {

//! What a view shows of a failure: a title, a message, the failure itself and when it
//! happened. Immutable; held as std::shared_ptr<const ErrorDescription>, null for none.
class ErrorDescription
{
public:
    //! "An error occured".
    static const QString DefaultErrorTitle;

    //! Occurred now, in local time.
    ErrorDescription(QString title, QString message, std::exception_ptr exception);
    ErrorDescription(QString title, QString message, std::exception_ptr exception,
                     Common::System::DateTimeOffset occurredAt);

    //! The default title, the failure's message and the failure.
    [[nodiscard]] static std::shared_ptr<const ErrorDescription> FromException(std::exception_ptr exception);

    [[nodiscard]] const QString& Title() const noexcept { return _title; }
    [[nodiscard]] const QString& Message() const noexcept { return _message; }
    //! May be null.
    [[nodiscard]] const std::exception_ptr& Exception() const noexcept { return _exception; }
    [[nodiscard]] const Common::System::DateTimeOffset& OccurredAt() const noexcept { return _occurredAt; }

private:
    QString _title;
    QString _message;
    std::exception_ptr _exception;
    Common::System::DateTimeOffset _occurredAt;
};

using ErrorDescriptionPointer = std::shared_ptr<const ErrorDescription>;

} // namespace Lumivast::ContentModel::Loading

Q_DECLARE_METATYPE(Lumivast::ContentModel::Loading::ErrorDescriptionPointer)
