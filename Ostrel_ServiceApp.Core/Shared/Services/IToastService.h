#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Short notifications of the application to the user.
class IToastService
{
public:
    virtual ~IToastService() = default;
    //! Shows one notification with two lines, the header above the body; completes at once.
    [[nodiscard]] virtual QCoro::Task<> ShowSimpleToast(QString header, QString body) = 0;

protected:
    IToastService() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
