/*
 * Passes each stack-trace request to the stored function, which is called afresh every time.
 */
#include "Lumivast.Common/Debugging/LambdaStackTraceProvider.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Debugging {

LambdaStackTraceProvider::LambdaStackTraceProvider(std::function<QString()> provider)
    : _provider(std::move(provider))
{
    // Tests the member because the parameter has already been moved from.
    if (!_provider)
        throw System::ArgumentNullException(QStringLiteral("provider"));
}

QString LambdaStackTraceProvider::GetCurrentStackTrace()
{
    return _provider();
}

} // namespace Lumivast::Common::Debugging
