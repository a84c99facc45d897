#pragma once

#include <any>
#include <functional>

namespace Lumivast::Common::Threading {

//! What a Timer calls on each tick, with the state the timer was given.
using TimerCallback = std::function<void(const std::any& state)>;

} // namespace Lumivast::Common::Threading
