/*
 * Builds the report of one mould in two stages. The first loads the mould through the provider and
 * copies the outcome into snapshots while the opening lock is held. The second renders those
 * snapshots on a pool thread without the lock, so another report can open its mould meanwhile.
 * Loading failures become a report in the catch block; rendering failures are read from the
 * finished report.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/PdfService.h"

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/PdfSnapshotMapper.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::SimpleContracts;
using Pdf::PdfReport;
using Pdf::Snapshot::ChecklistSnapshot;
using Pdf::Snapshot::MouldSnapshot;

PdfService::PdfService(std::shared_ptr<IChecklistProvider> checklistProvider, std::shared_ptr<ICrashReporter> crashReporter,
                       Pdf::PdfReportRenderer::Clock now)
    : _checklistProvider(SimpleContracts::NotNull(std::move(checklistProvider)))
    , _crashReporter(SimpleContracts::NotNull(std::move(crashReporter)))
    , _renderer(std::move(now))
{
}

// Captures the failure as well as packing it into the report, so code that calls this must not
// capture it a second time.
PdfReport PdfService::Failed(std::exception_ptr failure) const
{
    PdfReport failed;
    failed.Incomplete = true;
    failed.Failure = std::move(failure);
    failed.Reason = Lumivast::Common::System::ExceptionMessage(failed.Failure);
    _crashReporter->CaptureException(failed.Failure);
    return failed;
}

QCoro::Task<PdfReport> PdfService::GeneratePDFsForMould(std::shared_ptr<Dashboard::Presentation::MouldViewModel> mould)
{
    MouldSnapshot mouldSnapshot;
    QList<ChecklistSnapshot> checklists;
    try {
        // Thrown inside the try, so a null mould comes back as an incomplete report and not as an
        // exception from the task.
        if (!mould)
            throw Lumivast::Common::System::ArgumentNullException(QStringLiteral("mould"));
        QCoro::Task<Lumivast::Common::Threading::AsyncLock::Releaser> locking = _openingLock.LockAsync();
        // Leaving the try block releases the lock, on success and on an exception. Both copies
        // below must stay inside it, or the tree could already be that of another mould.
        const Lumivast::Common::Threading::AsyncLock::Releaser held = co_await std::move(locking);
        QCoro::Task<> opening = _checklistProvider->InitChecklistProviderForMould(mould);
        co_await std::move(opening);
        // Still on the caller's thread, where the view models live.
        mouldSnapshot = PdfSnapshotMapper::Mould(*mould);
        checklists = PdfSnapshotMapper::Checklists(_checklistProvider->Checklist());
    } catch (...) {
        co_return Failed(std::current_exception());
    }
    // The snapshot is plain data owned by the closure, so the worker shares nothing with the
    // caller's thread.
    QFuture<PdfReport> rendering = QtConcurrent::run(
        [renderer = _renderer, mould = std::move(mouldSnapshot), checklists = std::move(checklists)] {
            return renderer.Render(mould, checklists);
        });
    // The closure works on its own copy of the renderer, but the code after this await uses a
    // member again, so the service must outlive the call.
    PdfReport report = co_await std::move(rendering);
    if (report.Failure)
        _crashReporter->CaptureException(report.Failure);
    co_return report;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
