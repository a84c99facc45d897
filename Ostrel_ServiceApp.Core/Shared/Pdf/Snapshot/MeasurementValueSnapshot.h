#pragma once

#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! One measured value; `Index` is the measuring point.
struct MeasurementValueSnapshot
{
    std::optional<int> Index;
    QString Value;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
