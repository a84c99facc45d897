#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/ColorResources.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace Ostrel_ServiceApp::Core::Qml {

//! Makes the colour and brush resources a singleton of the pages' module:
//! `import Ostrel_ServiceApp.Core`, then `AppResources.BaseRed`. One instance per engine.
struct AppResourcesSingleton
{
    Q_GADGET
    QML_FOREIGN(Ostrel_ServiceApp::Core::Shared::Styles::Colors::ColorResources)
    QML_NAMED_ELEMENT(AppResources)
    QML_SINGLETON
};

} // namespace Ostrel_ServiceApp::Core::Qml
