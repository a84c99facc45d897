#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReportRenderer.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IPdfService.h"

#include "Lumivast.Common/Threading/AsyncLock.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

class ICrashReporter;
class IChecklistProvider;

//! Opens the mould in a checklist provider of the report's own (not the screens' one: opening it
//! replaces its tree) and copies the checklists into plain snapshots, both on the calling (GUI)
//! thread; then renders the documents on the thread pool and hands the report back on the
//! caller's thread. Opening the mould gives every entry without a result one, saved at once, as
//! the screens' opening does. A failure, while loading or rendering, goes to the crash reporter
//! once and comes back as an incomplete report. Reports that overlap open their moulds one after
//! the other, so each copies the tree of its own mould (an opening supersedes one still running).
class PdfService final : public IPdfService
{
public:
    //! ArgumentNullException for a null provider or crash reporter. `now` gives the local time
    //! for file names and footers (the system clock by default).
    PdfService(std::shared_ptr<IChecklistProvider> checklistProvider, std::shared_ptr<ICrashReporter> crashReporter,
               Pdf::PdfReportRenderer::Clock now = {});

    [[nodiscard]] QCoro::Task<Pdf::PdfReport>
    GeneratePDFsForMould(std::shared_ptr<Dashboard::Presentation::MouldViewModel> mould) override;

private:
    [[nodiscard]] Pdf::PdfReport Failed(std::exception_ptr failure) const;

    const std::shared_ptr<IChecklistProvider> _checklistProvider;
    const std::shared_ptr<ICrashReporter> _crashReporter;
    const Pdf::PdfReportRenderer _renderer;
    //! Held from opening a mould until its tree is copied.
    Lumivast::Common::Threading::AsyncLock _openingLock;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
