#pragma once

#include <QMetaType>
#include <QString>

#include <exception>

namespace Ostrel_ServiceApp::Core::Sync::Presentation {

//! One line of the synchronisation screen's message list: an information line from a text, or an
//! error line from a failure, whose inner failure's message becomes the line's tooltip. A value
//! set by its constructor, never changed.
class MessageViewModel
{
    Q_GADGET
    Q_PROPERTY(QString message READ Message CONSTANT)
    Q_PROPERTY(QString innerMessage READ InnerMessage CONSTANT)
    Q_PROPERTY(bool isError READ IsError CONSTANT)

public:
    //! An information line.
    explicit MessageViewModel(QString message);
    //! An error line: the failure's message, and the message of its inner failure or none.
    explicit MessageViewModel(const std::exception_ptr& exception);

    [[nodiscard]] const QString& Message() const noexcept { return _message; }
    //! None (a null text) when the failure had no inner failure.
    [[nodiscard]] const QString& InnerMessage() const noexcept { return _innerMessage; }
    [[nodiscard]] bool IsError() const noexcept { return _isError; }

private:
    QString _message;
    QString _innerMessage;
    bool _isError = false;
};

} // namespace Ostrel_ServiceApp::Core::Sync::Presentation
