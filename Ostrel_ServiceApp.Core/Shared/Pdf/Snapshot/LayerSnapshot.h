#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/LayerDropdownSnapshot.h"

#include <QString>

#include <array>
#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! The layer values of a result: a left and a right column of one dropdown and three inputs.
struct LayerSnapshot
{
    QString LabelDropdownLeft;
    QString LabelDropdownRight;
    std::array<QString, 3> LabelInputLeft;
    std::array<QString, 3> LabelInputRight;
    std::array<std::optional<double>, 3> ValueLeft;
    std::array<std::optional<double>, 3> ValueRight;
    std::optional<LayerDropdownSnapshot> SelectedDropdownLeft;
    std::optional<LayerDropdownSnapshot> SelectedDropdownRight;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
