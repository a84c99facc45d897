#pragma once

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! The pressure test of a result. `IsWater` false is the medium air.
struct PressureSnapshot
{
    bool IsWater = false;
    std::optional<float> Value;
    std::optional<int> Time;
    std::optional<int> Temperature;
    bool PressureDrop = false;
    bool PressureLeak = false;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
