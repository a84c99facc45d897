#include "Lumivast.Common/Threading/LinkedStopSource.h"

namespace Lumivast::Common::Threading {

LinkedStopSource::LinkedStopSource(std::initializer_list<std::stop_token> parents)
{
    for (const auto& parent : parents)
        Link(parent);
}

LinkedStopSource::LinkedStopSource(const std::vector<std::stop_token>& parents)
{
    for (const auto& parent : parents)
        Link(parent);
}

LinkedStopSource::~LinkedStopSource() = default;
LinkedStopSource::LinkedStopSource(LinkedStopSource&&) noexcept = default;
LinkedStopSource& LinkedStopSource::operator=(LinkedStopSource&&) noexcept = default;

void LinkedStopSource::Link(const std::stop_token& parent)
{
    if (!parent.stop_possible())
        return;
    // The callback holds its own handle on the shared stop state, so it stays valid when this
    // object is moved; a parent already stopped runs it at once, here.
    _links.push_back(std::make_unique<Callback>(
        parent, std::function<void()>([source = _source]() mutable { source.request_stop(); })));
}

} // namespace Lumivast::Common::Threading
