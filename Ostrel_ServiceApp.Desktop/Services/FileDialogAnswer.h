#pragma once

#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include <QObject>
#include <QString>

namespace Ostrel_ServiceApp::Desktop::Services {

//! Completes a file dialog's awaited answer when the QML dialog signals it (by name, since the
//! dialog type is QML's own).
class FileDialogAnswer : public QObject
{
    Q_OBJECT

public:
    explicit FileDialogAnswer(Lumivast::Common::Threading::TaskCompletionSource<QString> answer)
        : _answer(std::move(answer))
    {
    }

public slots:
    void answered(const QString& file) { _answer.TrySetResult(file); }

private:
    Lumivast::Common::Threading::TaskCompletionSource<QString> _answer;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
