#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReport.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/ChecklistSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/MouldSnapshot.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! Renders the report of one mould from its snapshot: which checklists get a document, each
//! document's bytes and its file name. Pure work on plain data, so it runs on a worker thread
//! (it needs a QGuiApplication for the fonts). Never throws.
class PdfReportRenderer
{
public:
    using Clock = std::function<QDateTime()>;

    //! `now` gives the local time for file names and footers (the system clock by default).
    explicit PdfReportRenderer(Clock now = {});

    //! One document per reported checklist, in order; a failure stops the report, keeps what was
    //! finished before it and marks it incomplete.
    [[nodiscard]] PdfReport Render(const Snapshot::MouldSnapshot& mould,
                                   const QList<Snapshot::ChecklistSnapshot>& checklists) const;

    //! A checklist is reported when at least one entry has no result or a result whose status is
    //! not None.
    [[nodiscard]] static bool IsReported(const Snapshot::ChecklistSnapshot& checklist);
    //! The finished PDF of one checklist, with `today` in its footer.
    [[nodiscard]] static QByteArray GeneratePDFForChecklist(const Snapshot::ChecklistSnapshot& checklist,
                                                            const Snapshot::MouldSnapshot& mould, const QDate& today);
    //! "{yyyy-MM-dd-HH-mm-ss}_{mould}_{checklist}.pdf" with both names trimmed and made safe, so
    //! the result is always one file name inside the mould's folder.
    [[nodiscard]] static QString CreateFileName(const Snapshot::MouldSnapshot& mould,
                                                const Snapshot::ChecklistSnapshot& checklist, const QDateTime& now);
    //! `name` with "/", "\", NUL, control characters and `<>:"|?*` replaced by "_"; "." and ".."
    //! become "_" and "__".
    [[nodiscard]] static QString SafePathComponent(const QString& name);

private:
    Clock _now;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
