#include "Lumivast.Common/Debugging/StackTraceProvider.h"

#include <atomic>

namespace Lumivast::Common::Debugging {

namespace {

std::atomic<std::shared_ptr<StackTraceProvider>>& CurrentProviderSlot()
{
    static std::atomic<std::shared_ptr<StackTraceProvider>> slot;
    return slot;
}

} // namespace

std::shared_ptr<StackTraceProvider> StackTraceProvider::CurrentProvider()
{
    return CurrentProviderSlot().load(std::memory_order_acquire);
}

void StackTraceProvider::SetCurrentProvider(std::shared_ptr<StackTraceProvider> provider)
{
    CurrentProviderSlot().store(std::move(provider), std::memory_order_release);
}

} // namespace Lumivast::Common::Debugging
