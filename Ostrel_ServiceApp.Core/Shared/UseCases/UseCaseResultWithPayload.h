#pragma once

#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::UseCases {

//! The outcome of a use case that yields a value: success flag, message (the empty text on
//! success) and the payload, which a failure never has.
template <typename T>
class UseCaseResultWithPayload
{
public:
    UseCaseResultWithPayload(bool isSuccess, std::optional<T> payload, QString errorMessage)
        : _isSuccess(isSuccess)
        , _errorMessage(std::move(errorMessage))
        , _payload(std::move(payload))
    {
    }
    //! A failure with the message and no payload.
    explicit UseCaseResultWithPayload(QString errorMessage)
        : UseCaseResultWithPayload(false, std::nullopt, std::move(errorMessage))
    {
    }

    [[nodiscard]] static UseCaseResultWithPayload Success(T payload)
    {
        return UseCaseResultWithPayload(true, std::move(payload), QStringLiteral(""));
    }
    [[nodiscard]] static UseCaseResultWithPayload Fail(QString message)
    {
        return UseCaseResultWithPayload(std::move(message));
    }

    [[nodiscard]] bool IsSuccess() const noexcept { return _isSuccess; }
    [[nodiscard]] const QString& ErrorMessage() const noexcept { return _errorMessage; }
    [[nodiscard]] const std::optional<T>& Payload() const noexcept { return _payload; }

private:
    bool _isSuccess;
    QString _errorMessage;
    std::optional<T> _payload;
};

} // namespace Ostrel_ServiceApp::Core::Shared::UseCases
