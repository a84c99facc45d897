#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/PdfEntryType.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/PhotoSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/ResultSnapshot.h"

#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! One checklist entry with its reference picture (`Image`) and its result, if any.
struct EntrySnapshot
{
    QString Name;
    QString Text;
    PdfEntryType Type = PdfEntryType::Normal;
    std::optional<PhotoSnapshot> Image;
    std::optional<ResultSnapshot> Result;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
