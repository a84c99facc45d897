#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/ChecklistSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/MouldSnapshot.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Where the report takes a mould's checklists from: loads them (a checklist provider of the
//! report's own, opened for the mould) and copies them into plain snapshots on the calling thread,
//! so rendering can go on elsewhere.
class IPdfChecklistSource
{
public:
    virtual ~IPdfChecklistSource() = default;
    [[nodiscard]] virtual QCoro::Task<QList<Pdf::Snapshot::ChecklistSnapshot>>
    LoadChecklists(Pdf::Snapshot::MouldSnapshot mould) = 0;

protected:
    IPdfChecklistSource() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
