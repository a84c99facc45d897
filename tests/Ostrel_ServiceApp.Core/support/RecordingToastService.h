/*
 * Appends the toasts to one list in call order, without suspending, so tests can compare header,
 * body and sequence as plain strings.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IToastService.h"

#include <QString>
#include <QStringList>

namespace Ostrel_ServiceApp::Testing {

//! Keeps every toast as "header|body".
class RecordingToastService : public Core::Shared::Services::IToastService
{
public:
    QStringList Toasts;
    QCoro::Task<> ShowSimpleToast(QString header, QString body) override
    {
        Toasts << header + QLatin1Char('|') + body;
        co_return;
    }
};

} // namespace Ostrel_ServiceApp::Testing
