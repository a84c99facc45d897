#pragma once

#include <QList>
#include <QUuid>

#include <qcoro/qcorotask.h>

namespace Ostrel_ServiceApp::Desktop::Services {

//! The engine's cache hook: removes nothing, since every blob file stays on the device.
class DesktopCacheCleanerService
{
public:
    [[nodiscard]] QCoro::Task<> CleanCacheExceptFor(QList<QUuid> blobIds);
};

} // namespace Ostrel_ServiceApp::Desktop::Services
