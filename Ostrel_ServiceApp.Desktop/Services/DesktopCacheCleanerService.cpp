#include "Ostrel_ServiceApp.Desktop/Services/DesktopCacheCleanerService.h"

namespace Ostrel_ServiceApp::Desktop::Services {

QCoro::Task<> DesktopCacheCleanerService::CleanCacheExceptFor(QList<QUuid>)
{
    co_return;
}

} // namespace Ostrel_ServiceApp::Desktop::Services
