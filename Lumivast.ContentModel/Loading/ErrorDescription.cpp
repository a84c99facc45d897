/*
 * Builds immutable failure descriptions, with each construction ending in the constructor that
 * takes an explicit time.
 */
#include "Lumivast.ContentModel/Loading/ErrorDescription.h"

#include "Lumivast.Common/System/Exception.h"

#include <utility>

namespace Lumivast::ContentModel::Loading {

const QString ErrorDescription::DefaultErrorTitle = QStringLiteral("An error occured");

// The time is that of constructing the description, which can be later than the failure itself.
ErrorDescription::ErrorDescription(QString title, QString message, std::exception_ptr exception)
    : ErrorDescription(std::move(title), std::move(message), std::move(exception),
                       Common::System::DateTimeOffset::Now())
{
}

ErrorDescription::ErrorDescription(QString title, QString message, std::exception_ptr exception,
                                   Common::System::DateTimeOffset occurredAt)
    : _title(std::move(title))
    , _message(std::move(message))
    , _exception(std::move(exception))
    , _occurredAt(occurredAt)
{
}

std::shared_ptr<const ErrorDescription> ErrorDescription::FromException(std::exception_ptr exception)
{
    // The message is read before the exception is moved away below; a null exception gives a null
    // message and still yields a description.
    const QString message = exception ? Common::System::ExceptionMessage(exception) : QString();
    return std::make_shared<const ErrorDescription>(DefaultErrorTitle, message, std::move(exception));
}

} // namespace Lumivast::ContentModel::Loading
