#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/IPdfCanvas.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/MeasurementComparison.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfDrawOp.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfTable.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/ChecklistSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/MouldSnapshot.h"

#include <QDate>
#include <QHash>
#include <QSize>
#include <QSizeF>

#include <optional>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! Builds the document of one checklist in two passes: the layout pass (GeneratePDFForChecklist)
//! measures every text and picture and fills the pages with drawing steps; the paint pass (Paint)
//! then draws header band, content and footer band of every page, so the footer's "n / N" knows
//! the final page count. Works on a snapshot only, so it may run on any thread; one instance per
//! document.
//!
//! The drawing operations take coordinates of the page's drawing area (origin at the page's
//! (50, 50), 495 x 742, y downwards) and draw on the current page. Rows of a table and rows of
//! photos that would cross the area's bottom continue at the top of a new page.
class PdfDocumentBuilder
{
public:
    //! `metrics` measures texts during the layout pass; it is normally the canvas painted later.
    explicit PdfDocumentBuilder(const IPdfCanvas& metrics);

    //! Lays out the whole document: mould page, one page per entry with a result (entries of
    //! type PDF left out), header and footer bands with `today` in the footer.
    void GeneratePDFForChecklist(const Snapshot::ChecklistSnapshot& checklist, const Snapshot::MouldSnapshot& mould,
                                 const QDate& today);
    //! Draws every laid-out page onto `canvas` and finishes it.
    void Paint(IPdfCanvas& canvas) const;

    [[nodiscard]] int PageCount() const noexcept { return static_cast<int>(_pages.size()); }
    //! The content of every page (without the bands), in page coordinates.
    [[nodiscard]] const std::vector<std::vector<PdfDrawOp>>& Pages() const noexcept { return _pages; }
    //! The header band's steps (the same on every page), in page coordinates.
    [[nodiscard]] std::vector<PdfDrawOp> HeaderBand() const;
    //! The footer band's steps of page `pageNumber` (counted from 1), in page coordinates.
    [[nodiscard]] std::vector<PdfDrawOp> FooterBand(int pageNumber) const;
    //! The logo at 8 % in the band's top right corner.
    void DrawLogo(std::vector<PdfDrawOp>& band) const;
    //! `text` on one line, centred in `width`; blank text draws nothing.
    void DrawFooterText(std::vector<PdfDrawOp>& band, qreal width, qreal y, const QString& text) const;
    //! "{page} / {page count}" at the band's left edge.
    void DrawFooterPages(std::vector<PdfDrawOp>& band, int pageNumber, qreal y) const;

    // Document steps.
    void AddHeader();
    //! Fixes the footer text; call after every page exists.
    void AddFooter(const Snapshot::ChecklistSnapshot& checklist, const Snapshot::MouldSnapshot& mould,
                   const QDate& today);
    void GeneratePageForMould(const Snapshot::MouldSnapshot& mould);
    void GeneratePageForChecklistEntry(const Snapshot::EntrySnapshot& entry);
    void AddPage();

    // Content of an entry page, by type. The content stands at fixed heights below a one-line
    // description; `shift` moves all of it down by the height of the description's further lines.
    void GenerateContentForNormalChecklist(const Snapshot::EntrySnapshot& entry, qreal shift);
    void GenerateContentForErosionChecklist(const Snapshot::EntrySnapshot& entry, qreal shift);
    void GenerateContentForPressureChecklist(const Snapshot::EntrySnapshot& entry, qreal shift);
    void GenerateContentForLayerChecklist(const Snapshot::EntrySnapshot& entry, qreal shift);
    void GenerateContentForSparepartChecklist(const Snapshot::EntrySnapshot& entry, qreal shift);
    void GenerateContentForMeasurementChecklist(const Snapshot::EntrySnapshot& entry, qreal shift);

    // Tables.
    //! The spare parts that have a recorded result, one row each, eleven columns.
    [[nodiscard]] static PdfTable SparepartTable(const Snapshot::ResultSnapshot& result);
    //! Adds the "Position" column and one column per series, and fills `comparisons` with one
    //! record per measuring point in the order the points first appear.
    static void PrepareMeasurementDataAndTableColumns(const Snapshot::EntrySnapshot& entry, PdfTable& table,
                                                      std::vector<MeasurementComparison>& comparisons);
    //! Puts `value` into slot `series` of its point's record (appending the record when new); a
    //! value without measuring point is left out.
    static void FillComparisonResultFromMeasurementValue(const Snapshot::MeasurementValueSnapshot& value,
                                                         std::vector<MeasurementComparison>& comparisons,
                                                         std::size_t series, std::size_t seriesCount);
    static void BuildMeasurementTableRows(const Snapshot::ResultSnapshot& result, PdfTable& table,
                                          const std::vector<MeasurementComparison>& comparisons);
    //! Draws `table` across the area's width from (x, y), continuing on new pages (with the
    //! header row again) when rows do not fit; returns the y below the table on its last page.
    qreal DrawTable(qreal x, qreal y, const PdfTable& table);
    //! The widths of the table's columns, together `width`: each column its natural width when
    //! all fit; otherwise at least its widest word (so texts break between words only) and a
    //! share of the rest; only when not even the words fit, words break inside.
    [[nodiscard]] std::vector<qreal> TableColumnWidths(const PdfTable& table, qreal width) const;
    //! The width of the text's widest word (a run without blanks) on one line in `font`.
    [[nodiscard]] qreal WidestWord(const QString& text, PdfFontRole font) const;

    // Drawing operations.
    //! Blank text draws nothing and measures 0 x 0; otherwise 14 pt, broken within 395.
    QSizeF DrawText(qreal x, qreal y, const QString& text, bool bold);
    //! Blank text draws nothing and measures 0 x 0; otherwise 22 pt on one line.
    QSizeF DrawHeadline(qreal x, qreal y, const QString& text);
    //! The status disc at (x, y - 5).
    void DrawChecklistStatus(qreal x, qreal y, Snapshot::PdfEntryStatus status);
    QSizeF DrawCheckbox(qreal x, qreal y, bool ticked);
    //! The switch image at 80 %.
    void DrawErosionLabelResult(qreal x, qreal y, bool done);
    //! One picture as high as the rest of the page allows (842 - y - 180) and no wider than the
    //! area; one that would be lower than 100 goes to the top of a new page. Returns the y below it.
    qreal DrawImage(qreal x, qreal y, const Snapshot::PhotoSnapshot& photo);
    //! Pictures `columns` to a row of width 395, all as wide as a column; a row that would cross
    //! the area's bottom starts a new page. Returns the y below the last row.
    qreal DrawImagesInGrid(qreal x, qreal y, const QList<Snapshot::PhotoSnapshot>& photos, int columns);

    [[nodiscard]] static qreal GetCenterTextPosX(qreal width, qreal textWidth) noexcept;
    [[nodiscard]] static QSizeF ScaleImageProportionalToMaxWidth(QSizeF size, qreal maxWidth) noexcept;
    [[nodiscard]] static QSizeF ScaleImageProportionalToMaxHeight(QSizeF size, qreal maxHeight) noexcept;

    //! A number in its default German text form (decimal comma, no group separator).
    [[nodiscard]] static QString FormatNumber(double value);
    [[nodiscard]] static QString FormatNumber(float value);
    [[nodiscard]] static QString FormatNumber(int value);
    //! An absent number prints as empty text.
    template <typename T>
    [[nodiscard]] static QString FormatNumber(const std::optional<T>& value)
    {
        return value ? FormatNumber(*value) : QString();
    }

private:
    void Add(PdfDrawOp op);
    void DrawFooterLine(std::vector<PdfDrawOp>& band, qreal x, qreal y, const QString& text) const;
    [[nodiscard]] QSize ResourceSize(const QString& name);
    void DrawResource(qreal x, qreal y, const QString& name, qreal scale);
    [[nodiscard]] bool IsBlank(const QString& text) const;

    const IPdfCanvas& _metrics;
    std::vector<std::vector<PdfDrawOp>> _pages;
    QHash<QString, QSize> _resourceSizes;
    bool _hasHeader = false;
    QString _footerText;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
