#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Converters/NumberInput.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace Ostrel_ServiceApp::Core::Qml {

//! Makes the number boxes' reading of typed text a singleton of the pages' module:
//! `import Ostrel_ServiceApp.Core`, then `NumberInput.read("0,75", 3, "mm")`. One per engine.
struct NumberInputSingleton
{
    Q_GADGET
    QML_FOREIGN(Ostrel_ServiceApp::Core::Shared::Converters::NumberInput)
    QML_NAMED_ELEMENT(NumberInput)
    QML_SINGLETON
};

} // namespace Ostrel_ServiceApp::Core::Qml
