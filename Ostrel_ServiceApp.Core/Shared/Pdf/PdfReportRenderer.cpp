/*
 * Turns a mould's checklists into finished PDF documents held in memory. Render walks the
 * checklists in order, skips those with nothing to report, and for each of the others builds the
 * bytes, then the file name, then appends both. An exception ends the loop and is stored in the
 * report instead of being passed on. The static helpers depend only on their arguments; the clock
 * is the sole state.
 */
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReportRenderer.h"

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfDocumentBuilder.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfWriterCanvas.h"

#include "Lumivast.Common/IO/Path.h"
#include "Lumivast.Common/System/Exception.h"

#include <algorithm>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

using Snapshot::ChecklistSnapshot;
using Snapshot::MouldSnapshot;
using Snapshot::PdfEntryStatus;

// An empty function would throw when called, so it is replaced by the system clock here and Render
// can call it without a check.
PdfReportRenderer::PdfReportRenderer(Clock now)
    : _now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

bool PdfReportRenderer::IsReported(const ChecklistSnapshot& checklist)
{
    // A checklist without entries is not reported, since any_of is false for an empty range.
    return std::any_of(checklist.Entries.begin(), checklist.Entries.end(), [](const auto& entry) {
        return !entry.Result || entry.Result->Status != PdfEntryStatus::None;
    });
}

QByteArray PdfReportRenderer::GeneratePDFForChecklist(const ChecklistSnapshot& checklist, const MouldSnapshot& mould,
                                                      const QDate& today)
{
    // The canvas serves the builder for measuring and then for painting, so lines break on paper
    // as they did in the layout. It is declared first and therefore outlives the builder.
    PdfWriterCanvas canvas;
    PdfDocumentBuilder builder(canvas);
    builder.GeneratePDFForChecklist(checklist, mould, today);
    builder.Paint(canvas);
    return canvas.Bytes();
}

QString PdfReportRenderer::SafePathComponent(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe)
        if (std::find(Lumivast::Common::IO::Path::InvalidFileNameChars.begin(),
                      Lumivast::Common::IO::Path::InvalidFileNameChars.end(), c)
            != Lumivast::Common::IO::Path::InvalidFileNameChars.end())
            c = u'_';
    // Dots pass the character check above, but these two names mean a directory, so they are
    // handled as a whole.
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe.fill(u'_');
    return safe;
}

QString PdfReportRenderer::CreateFileName(const MouldSnapshot& mould, const ChecklistSnapshot& checklist,
                                          const QDateTime& now)
{
    // The names are trimmed before they are made safe, so a trailing tab vanishes and does not
    // become "_". All three values go into one arg call, so a "%3" inside a mould name is not
    // taken for a placeholder.
    return QStringLiteral("%1_%2_%3.pdf")
        .arg(now.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")), SafePathComponent(mould.Name.trimmed()),
             SafePathComponent(checklist.Name.trimmed()));
}

PdfReport PdfReportRenderer::Render(const MouldSnapshot& mould, const QList<ChecklistSnapshot>& checklists) const
{
    PdfReport report;
    try {
        for (const auto& checklist : checklists) {
            if (!IsReported(checklist))
                continue;
            QByteArray bytes = GeneratePDFForChecklist(checklist, mould, _now().date());
            // The time is read after the document was built, as the footer's date is before it.
            QString name = CreateFileName(mould, checklist, _now());
            // Reached only when both bytes and name exist, so the list never holds a half-made
            // document.
            report.Documents.append(PdfReportDocument{std::move(bytes), std::move(name)});
        }
    } catch (...) {
        report.Incomplete = true;
        report.Failure = std::current_exception();
        report.Reason = Lumivast::Common::System::ExceptionMessage(report.Failure);
    }
    return report;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
