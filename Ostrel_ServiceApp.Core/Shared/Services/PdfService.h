#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReportRenderer.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IPdfService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

class ICrashReporter;
class IPdfChecklistSource;

//! Loads the mould's checklists through its source on the calling thread, then renders the
//! documents on the thread pool and hands the report back to the caller's thread. A failure,
//! while loading or rendering, goes to the crash reporter once. One report at a time.
class PdfService final : public IPdfService
{
public:
    PdfService(std::shared_ptr<IPdfChecklistSource> source, std::shared_ptr<ICrashReporter> crashReporter,
               Pdf::PdfReportRenderer::Clock now = {});

    [[nodiscard]] QCoro::Task<Pdf::PdfReport> GeneratePDFsForMould(Pdf::Snapshot::MouldSnapshot mould) override;

private:
    const std::shared_ptr<IPdfChecklistSource> _source;
    const std::shared_ptr<ICrashReporter> _crashReporter;
    const Pdf::PdfReportRenderer _renderer;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
