#pragma once

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

//! A view that shows the logs; the application has none.
class ILoggingViewService
{
public:
    virtual ~ILoggingViewService() = default;

    virtual void ShowLogsInModalView() = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
