#pragma once

#include "Lumivast.Common/Debugging/StackTraceProvider.h"

#include <functional>

namespace Lumivast::Common::Debugging {

//! A stack-trace provider that asks a function, so a caller can plug in whatever trace source
//! the platform offers without deriving a class.
class LambdaStackTraceProvider : public StackTraceProvider
{
public:
    //! Throws ArgumentNullException("provider") for an empty function.
    explicit LambdaStackTraceProvider(std::function<QString()> provider);

    //! What the function returns.
    [[nodiscard]] QString GetCurrentStackTrace() override;

private:
    std::function<QString()> _provider;
};

} // namespace Lumivast::Common::Debugging
