#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! The mould's master data as the report prints it.
struct MouldSnapshot
{
    QUuid Id;
    QString Name;
    QString OstrelId;
    QString Material;
    QString MaterialChargeNr;
    QString Order;
    QString OstrelDrawingNr;
    QDateTime ManufacturingDate;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
