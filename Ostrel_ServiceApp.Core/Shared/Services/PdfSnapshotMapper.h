#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/ChecklistSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/MouldSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"

#include <QList>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {
class ChecklistEntryViewModel;
}

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Copies what the report prints out of the view models into plain snapshots. Runs on the GUI
//! thread, where the view models live; the snapshots share nothing with them (a photo's bytes
//! are implicitly shared and never written), so rendering can go on on any thread.
class PdfSnapshotMapper
{
public:
    PdfSnapshotMapper() = delete;

    [[nodiscard]] static Pdf::Snapshot::MouldSnapshot Mould(const ChecklistProviderTypes::MouldViewModel& mould);
    //! The checklists in their order; a null item is left out.
    [[nodiscard]] static QList<Pdf::Snapshot::ChecklistSnapshot> Checklists(const IChecklistProvider::ChecklistList& checklists);
    [[nodiscard]] static Pdf::Snapshot::ChecklistSnapshot Checklist(const ChecklistProviderTypes::ChecklistViewModel& checklist);
    [[nodiscard]] static Pdf::Snapshot::EntrySnapshot Entry(const Core::Checklist::Presentation::ChecklistEntryViewModel& entry);
    [[nodiscard]] static Pdf::Snapshot::ResultSnapshot Result(const ChecklistProviderTypes::ChecklistResultViewModel& result);
    //! The picture's encoded bytes as read from its stream.
    [[nodiscard]] static Pdf::Snapshot::PhotoSnapshot Photo(const ChecklistProviderTypes::ImageViewModel& image);
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
