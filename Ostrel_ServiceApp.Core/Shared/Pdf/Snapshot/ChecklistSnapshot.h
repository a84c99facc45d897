#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/EntrySnapshot.h"

#include <QList>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! One checklist of the mould with its entries in their order.
struct ChecklistSnapshot
{
    QString Name;
    QList<EntrySnapshot> Entries;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
