#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Localization/TextLookup.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace Ostrel_ServiceApp::Core::Qml {

//! Makes the string table a singleton of the pages' module: `import Ostrel_ServiceApp.Core`,
//! then `Texts.get("LoginButton")`. The engine makes one TextLookup per engine.
struct TextsSingleton
{
    Q_GADGET
    QML_FOREIGN(Ostrel_ServiceApp::Core::Shared::Localization::TextLookup)
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON
};

} // namespace Ostrel_ServiceApp::Core::Qml
