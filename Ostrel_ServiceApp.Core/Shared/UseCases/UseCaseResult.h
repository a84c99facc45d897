#pragma once

#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::UseCases {

//! The outcome of a screen's use case for an expected failure: a success flag and a German
//! message. A success carries the empty text as message, never a null one.
class UseCaseResult
{
public:
    UseCaseResult(bool isSuccess, QString errorMessage)
        : _isSuccess(isSuccess)
        , _errorMessage(std::move(errorMessage))
    {
    }
    //! A failure with the message.
    explicit UseCaseResult(QString errorMessage)
        : UseCaseResult(false, std::move(errorMessage))
    {
    }

    [[nodiscard]] static UseCaseResult Success() { return UseCaseResult(true, QStringLiteral("")); }
    [[nodiscard]] static UseCaseResult Fail(QString message) { return UseCaseResult(std::move(message)); }

    [[nodiscard]] bool IsSuccess() const noexcept { return _isSuccess; }
    [[nodiscard]] const QString& ErrorMessage() const noexcept { return _errorMessage; }

private:
    bool _isSuccess;
    QString _errorMessage;
};

} // namespace Ostrel_ServiceApp::Core::Shared::UseCases
