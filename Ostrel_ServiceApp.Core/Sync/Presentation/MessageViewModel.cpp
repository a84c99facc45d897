/*
 * Turns a plain text or a caught failure into the fixed values of one message line, reading
 * failures through the common exception helpers.
 */
#include "Ostrel_ServiceApp.Core/Sync/Presentation/MessageViewModel.h"

#include "Lumivast.Common/System/Exception.h"

namespace Ostrel_ServiceApp::Core::Sync::Presentation {

using Lumivast::Common::System::ExceptionInner;
using Lumivast::Common::System::ExceptionMessage;

MessageViewModel::MessageViewModel(QString message)
    : _message(std::move(message))
{
}

MessageViewModel::MessageViewModel(const std::exception_ptr& exception)
    : _message(ExceptionMessage(exception))
    , _isError(true)
{
    // An empty exception_ptr tests false, so _innerMessage is then left null.
    if (const std::exception_ptr inner = ExceptionInner(exception))
        _innerMessage = ExceptionMessage(inner);
}

} // namespace Ostrel_ServiceApp::Core::Sync::Presentation
