#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/ErosionLabelSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/LayerSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/MeasurementSeriesSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/PdfEntryStatus.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/PhotoSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/PressureSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/SparepartSnapshot.h"

#include <QList>
#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! What the technician recorded for one entry. `Measurements` absent: the result has no
//! measurement data (a table with the position column only).
struct ResultSnapshot
{
    PdfEntryStatus Status = PdfEntryStatus::None;
    QString Text;
    QList<PhotoSnapshot> Images;
    QList<ErosionLabelSnapshot> ErosionLabels;
    std::optional<PressureSnapshot> Pressure;
    std::optional<LayerSnapshot> Layer;
    QList<SparepartSnapshot> FilteredSpareparts;
    std::optional<QList<MeasurementSeriesSnapshot>> Measurements;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
