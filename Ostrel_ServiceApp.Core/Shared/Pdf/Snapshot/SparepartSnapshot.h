#pragma once

#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! One row of a result's spare-part list; `HasResult` tells a recorded part from a listed one.
struct SparepartSnapshot
{
    bool HasResult = false;
    int Index = 0;
    QString Description;
    std::optional<int> MaterialNr;
    QString Material;
    QString Dimension;
    QString Din;
    QString Drawing;
    std::optional<int> PartNr;
    std::optional<int> Part;
    QString Manufacturer;
    std::optional<int> AmountFS;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
