/*
 * Tells the QML engine to leave an object's deletion to C++; a null pointer is ignored.
 */
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

#include <QJSEngine>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

void KeepCppOwnership(QObject* object)
{
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
