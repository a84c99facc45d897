#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReport.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/MouldSnapshot.h"

#include <qcoro/qcorotask.h>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The PDF report of a mould: one document per reported checklist, in memory.
class IPdfService
{
public:
    virtual ~IPdfService() = default;
    //! Never fails: a failure ends the report, which then holds the documents finished before it
    //! and says that it is incomplete.
    [[nodiscard]] virtual QCoro::Task<Pdf::PdfReport> GeneratePDFsForMould(Pdf::Snapshot::MouldSnapshot mould) = 0;

protected:
    IPdfService() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
