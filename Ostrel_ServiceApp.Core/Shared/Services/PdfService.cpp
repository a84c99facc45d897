#include "Ostrel_ServiceApp.Core/Shared/Services/PdfService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IPdfChecklistSource.h"

#include "Lumivast.Common/System/Exception.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Pdf::PdfReport;
using Pdf::Snapshot::ChecklistSnapshot;
using Pdf::Snapshot::MouldSnapshot;

PdfService::PdfService(std::shared_ptr<IPdfChecklistSource> source, std::shared_ptr<ICrashReporter> crashReporter,
                       Pdf::PdfReportRenderer::Clock now)
    : _source(std::move(source))
    , _crashReporter(std::move(crashReporter))
    , _renderer(std::move(now))
{
}

QCoro::Task<PdfReport> PdfService::GeneratePDFsForMould(MouldSnapshot mould)
{
    QList<ChecklistSnapshot> checklists;
    try {
        checklists = co_await _source->LoadChecklists(mould);
    } catch (...) {
        PdfReport failed;
        failed.Incomplete = true;
        failed.Failure = std::current_exception();
        failed.Reason = Lumivast::Common::System::ExceptionMessage(failed.Failure);
        _crashReporter->CaptureException(failed.Failure);
        co_return failed;
    }
    // The snapshot is plain data owned by the closure, so the worker shares nothing with the
    // caller's thread.
    QFuture<PdfReport> rendering = QtConcurrent::run(
        [renderer = _renderer, mould = std::move(mould), checklists = std::move(checklists)] {
            return renderer.Render(mould, checklists);
        });
    PdfReport report = co_await std::move(rendering);
    if (report.Failure)
        _crashReporter->CaptureException(report.Failure);
    co_return report;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
