#include "Lumivast.Common/Debugging/TrackableWeakReference.h"

#include "Lumivast.Common/Debugging/StackTraceProvider.h"
#include "Lumivast.Common/Disposables/DisposableBagsManager.h"

namespace Lumivast::Common::Debugging::detail {

QString CreationStackTrace()
{
    QString trace;
    if (const auto provider = StackTraceProvider::CurrentProvider())
        trace = provider->GetCurrentStackTrace();
    if (!trace.isNull())
        return trace;
    // The manager's function is the older way to supply traces; it still serves as fallback.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const auto older = Disposables::DisposableBagsManager::StackTraceProvider();
#pragma GCC diagnostic pop
    return older ? older() : QString();
}

} // namespace Lumivast::Common::Debugging::detail
