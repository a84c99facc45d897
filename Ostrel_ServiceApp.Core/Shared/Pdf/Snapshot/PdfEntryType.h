#pragma once

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! The entry types as the report tells them apart; the values are those of the checklist records.
enum class PdfEntryType {
    Normal = 0,
    Erosion = 1,
    Spareparts = 2,
    Hardness = 3,
    Layer = 4,
    BoardThickness = 5,
    Pressure = 6,
    PDF = 7,
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
