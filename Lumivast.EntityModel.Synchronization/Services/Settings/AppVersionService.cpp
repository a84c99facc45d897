/*
 * Delegates to the Qt application object, so a version set there after this service was
 * constructed is still seen.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppVersionService.h"

#include <QCoreApplication>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

QString AppVersionService::GetAppVersion() const
{
    return QCoreApplication::applicationVersion();
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
