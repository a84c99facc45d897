#pragma once

#include <QString>

#include <memory>

namespace Lumivast::Common::Debugging {

//! Supplies the creation stack trace that leak tracking and disposable bags store with each
//! record. Nothing is installed by default; code that diagnoses a leak installs a provider as
//! `CurrentProvider`. Providers are called from any thread that creates a record.
class StackTraceProvider
{
public:
    virtual ~StackTraceProvider() = default;

    //! The provider in use, or null (none installed). Thread-safe.
    [[nodiscard]] static std::shared_ptr<StackTraceProvider> CurrentProvider();
    static void SetCurrentProvider(std::shared_ptr<StackTraceProvider> provider);

    //! The text of the current stack trace; a null text when there is none.
    [[nodiscard]] virtual QString GetCurrentStackTrace() = 0;

protected:
    StackTraceProvider() = default;
    StackTraceProvider(const StackTraceProvider&) = default;
    StackTraceProvider& operator=(const StackTraceProvider&) = default;
};

} // namespace Lumivast::Common::Debugging
