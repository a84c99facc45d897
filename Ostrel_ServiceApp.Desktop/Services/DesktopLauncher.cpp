/*
 * Turns paths into file URLs, which keeps characters such as "#" part of the path, and returns
 * whether the desktop accepted the request.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DesktopLauncher.h"

#include <QDesktopServices>
#include <QUrl>

namespace Ostrel_ServiceApp::Desktop::Services {

bool DesktopLauncher::OpenFile(const QString& fullPath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fullPath));
}

bool DesktopLauncher::OpenFolder(const QString& folderPath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folderPath));
}

} // namespace Ostrel_ServiceApp::Desktop::Services
