#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReport.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {
class MouldViewModel;
}

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The PDF report of a mould: one document per reported checklist, in memory.
class IPdfService
{
public:
    virtual ~IPdfService() = default;
    //! Never fails: a failure ends the report, which then holds the documents finished before it
    //! and says that it is incomplete. Call on the GUI thread, one report at a time.
    [[nodiscard]] virtual QCoro::Task<Pdf::PdfReport>
    GeneratePDFsForMould(std::shared_ptr<Dashboard::Presentation::MouldViewModel> mould) = 0;

protected:
    IPdfService() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
