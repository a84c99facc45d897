#pragma once

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! The state of a result as the report shows it; the values are those of the checklist records.
enum class PdfEntryStatus {
    None = 0,
    Finished = 1,
    Skipped = 2,
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
