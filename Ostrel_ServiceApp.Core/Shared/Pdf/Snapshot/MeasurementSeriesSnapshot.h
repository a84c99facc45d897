#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/MeasurementValueSnapshot.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! The values one result of a measurement entry holds; `ChecklistName` is absent when the series
//! has no checklist.
struct MeasurementSeriesSnapshot
{
    QUuid ChecklistResultId;
    std::optional<QString> ChecklistName;
    QList<MeasurementValueSnapshot> Values;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
