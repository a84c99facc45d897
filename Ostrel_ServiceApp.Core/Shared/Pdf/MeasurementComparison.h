#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/MeasurementValueSnapshot.h"

#include <optional>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! One measuring point of the comparison table: slot i holds the value of series i at that point,
//! if that series measured it. As many slots as there are series.
struct MeasurementComparison
{
    int Index = 0;
    std::vector<std::optional<Snapshot::MeasurementValueSnapshot>> Values;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
