#pragma once

namespace Ostrel_ServiceApp::Core::Shared::Effects {

//! Where a control's tooltip appears relative to it.
enum class TooltipPosition
{
    Bottom = 0,
    Right = 1,
    Left = 2,
    Top = 3,
};

} // namespace Ostrel_ServiceApp::Core::Shared::Effects
