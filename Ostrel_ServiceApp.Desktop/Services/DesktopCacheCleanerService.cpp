/*
 * Completes at once without looking at the ids, so no file is touched.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DesktopCacheCleanerService.h"

namespace Ostrel_ServiceApp::Desktop::Services {

QCoro::Task<> DesktopCacheCleanerService::CleanCacheExceptFor(std::vector<QUuid>)
{
    co_return;
}

} // namespace Ostrel_ServiceApp::Desktop::Services
