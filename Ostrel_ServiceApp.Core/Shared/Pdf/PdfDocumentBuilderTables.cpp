// The tables of the spare-part and measurement entries, and the table renderer: a bold header
// row, a thin light-grey grid, content-proportional column widths, wrapped cells, and page flow
// with the header row repeated at the top of every continuation page.

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfDocumentBuilder.h"

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfLayoutConstants.h"

#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"

#include <algorithm>
#include <numeric>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

using namespace PdfLayoutConstants;
using Localization::TextResource;
using Snapshot::EntrySnapshot;
using Snapshot::MeasurementValueSnapshot;
using Snapshot::ResultSnapshot;

// --- Spare parts ---------------------------------------------------------------------------------

PdfTable PdfDocumentBuilder::SparepartTable(const ResultSnapshot& result)
{
    PdfTable table;
    // The order of these eleven headers is also the order of the cells appended for each part
    // below. Cells meet their columns by position alone, so a column added or moved here must be
    // added or moved there too.
    table.Columns = {TextResource::SparepartsGridHeaderIndex(),    TextResource::SparepartsGridHeaderDescription(),
                     TextResource::SparepartsGridHeaderMaterialNr(), TextResource::SparepartsGridHeaderMaterial(),
                     TextResource::SparepartsGridHeaderDimension(),  TextResource::SparepartsGridHeaderDin(),
                     TextResource::SparepartsGridHeaderDrawing(),    TextResource::SparepartsGridHeaderPartNr(),
                     TextResource::SparepartsGridHeaderPart(),       TextResource::SparepartsGridHeaderManufacturer(),
                     TextResource::SparepartsGridHeaderAmount()};
    for (const auto& part : result.FilteredSpareparts) {
        // Parts without a result get no row. The first cell is the part's own Index and not a
        // running count, so the printed numbers can have gaps. If no part has a result, the table
        // is just its header row.
        if (!part.HasResult)
            continue;
        table.Rows.append(QStringList{FormatNumber(part.Index), part.Description, FormatNumber(part.MaterialNr),
                                      part.Material, part.Dimension, part.Din, part.Drawing,
                                      FormatNumber(part.PartNr), FormatNumber(part.Part), part.Manufacturer,
                                      FormatNumber(part.AmountFS)});
    }
    return table;
}

void PdfDocumentBuilder::GenerateContentForSparepartChecklist(const EntrySnapshot& entry, qreal shift)
{
    if (!entry.Result)
        return;
    // The shift moves the table down from its usual place: with RESULT_TEXT_POS_Y at 80, a shift
    // of 20 starts it at 100.
    DrawTable(0, RESULT_TEXT_POS_Y + shift, SparepartTable(*entry.Result));
}

// --- Measurements --------------------------------------------------------------------------------

void PdfDocumentBuilder::FillComparisonResultFromMeasurementValue(const MeasurementValueSnapshot& value,
                                                                  std::vector<MeasurementComparison>& comparisons,
                                                                  std::size_t series, std::size_t seriesCount)
{
    // A value without an index belongs to no row, so it is dropped.
    if (!value.Index)
        return;
    // A linear search in a vector keeps the rows in the order in which their indexes first appear;
    // nothing sorts them later.
    auto found = std::find_if(comparisons.begin(), comparisons.end(),
                              [&value](const MeasurementComparison& record) { return record.Index == *value.Index; });
    if (found == comparisons.end()) {
        comparisons.push_back(MeasurementComparison{*value.Index, {}});
        // The push_back may have moved the elements, which makes the old iterator invalid, so it
        // is taken again from the new end.
        found = comparisons.end() - 1;
    }
    // The list only grows. With three series, a value of series 0 opens three slots at once, and
    // those not yet filled stay empty optionals. The term series + 1 keeps the write below in
    // range even if seriesCount were too small.
    found->Values.resize(std::max(found->Values.size(), std::max(seriesCount, series + 1)));
    // If one series holds the same index twice, the later value replaces the earlier one.
    found->Values[series] = value;
}

// Turns the measurements from one list per series into one record per index. Series A with indexes
// 1 and 2, and series B with 2 and 3, give three records: 1 with only A filled, 2 with both, 3
// with only B. The table gets its headers here; its rows follow in BuildMeasurementTableRows.
void PdfDocumentBuilder::PrepareMeasurementDataAndTableColumns(const EntrySnapshot& entry, PdfTable& table,
                                                               std::vector<MeasurementComparison>& comparisons)
{
    // Added before the early return, so an entry without measurements still has one column and
    // prints a header row.
    table.Columns.append(QStringLiteral("Position"));
    if (!entry.Result || !entry.Result->Measurements)
        return;
    const auto& measurements = *entry.Result->Measurements;
    const auto count = static_cast<std::size_t>(measurements.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& series = measurements[static_cast<qsizetype>(i)];
        for (const auto& value : series.Values)
            FillComparisonResultFromMeasurementValue(value, comparisons, i, count);
        // Every series gets its column, so cells and columns always match; one without a
        // checklist is named by its result id.
        const QString id = series.ChecklistResultId.toString(QUuid::WithoutBraces).toLower();
        QString name = series.ChecklistName ? *series.ChecklistName : id;
        // A name already in use, "Position" included, gets the result id appended: two series
        // named "Front" become "Front" and "Front" plus the id of the second. This only helps the
        // reader, as cells are placed by position and not by header text.
        if (table.Columns.contains(name))
            name = series.ChecklistName ? name + u' ' + id : name;
        table.Columns.append(name);
    }
}

// Writes one row per record: the index, then one cell per series in series order. The result must
// be the one the comparisons and columns were prepared from, or cells would stand under the wrong
// headers.
void PdfDocumentBuilder::BuildMeasurementTableRows(const ResultSnapshot& result, PdfTable& table,
                                                   const std::vector<MeasurementComparison>& comparisons)
{
    if (!result.Measurements)
        return;
    const auto count = static_cast<std::size_t>(result.Measurements->size());
    for (const auto& record : comparisons) {
        QStringList row{FormatNumber(record.Index)};
        for (std::size_t i = 0; i < count; ++i) {
            // The size is tested first, because reading a slot past the end would be undefined. A
            // series without a value at this index gives an empty cell, which keeps the later
            // cells in their columns.
            const bool filled = i < record.Values.size() && record.Values[i].has_value();
            row.append(filled ? record.Values[i]->Value : QString());
        }
        table.Rows.append(row);
    }
}

void PdfDocumentBuilder::GenerateContentForMeasurementChecklist(const EntrySnapshot& entry, qreal shift)
{
    if (!entry.Result)
        return;
    PdfTable table;
    std::vector<MeasurementComparison> comparisons;
    PrepareMeasurementDataAndTableColumns(entry, table, comparisons);
    BuildMeasurementTableRows(*entry.Result, table, comparisons);
    // The table may run over several pages, so its end is a height on the page where it finished,
    // and the image is placed below it from there.
    const qreal end = DrawTable(0, RESULT_TEXT_POS_Y + shift, table);
    if (entry.Image)
        DrawImage(0, end + DEFAULT_MARGIN, *entry.Image);
}

// --- Table renderer ------------------------------------------------------------------------------

qreal PdfDocumentBuilder::WidestWord(const QString& text, PdfFontRole font) const
{
    qreal widest = 0;
    // Only spaces separate words here, so "AB-12" counts as one. The width limit of 0 measures
    // each word unwrapped; text without words gives 0.
    for (const QStringView word : QStringView(text).split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, _metrics.MeasureText(word.toString(), font, 0).width());
    return widest;
}

// Picks one of three ways to share the width, depending on whether the full texts fit, only the
// words fit, or neither. In each case the column widths add up to the given width, apart from
// rounding.
std::vector<qreal> PdfDocumentBuilder::TableColumnWidths(const PdfTable& table, qreal width) const
{
    const std::size_t count = static_cast<std::size_t>(table.Columns.size());
    // Per column: the width of its longest text on one line, and of its widest word.
    std::vector<qreal> natural(count, 0);
    std::vector<qreal> least(count, 0);
    for (std::size_t c = 0; c < count; ++c) {
        const QString& header = table.Columns[static_cast<qsizetype>(c)];
        natural[c] = _metrics.MeasureText(header, PdfFontRole::TableBold, 0).width();
        least[c] = WidestWord(header, PdfFontRole::TableBold);
        for (const auto& row : table.Rows) {
            // A row may be shorter than the header; its absent cells have no say in the width.
            if (static_cast<std::size_t>(row.size()) <= c)
                continue;
            const QString& cell = row[static_cast<qsizetype>(c)];
            natural[c] = std::max(natural[c], _metrics.MeasureText(cell, PdfFontRole::Table, 0).width());
            least[c] = std::max(least[c], WidestWord(cell, PdfFontRole::Table));
        }
        // The padding is part of the column width, so DrawTable has to take the same amount off
        // again before it wraps a text.
        natural[c] += 2 * TABLE_CELL_PADDING;
        least[c] += 2 * TABLE_CELL_PADDING;
    }
    const qreal total = std::accumulate(natural.begin(), natural.end(), qreal(0));
    std::vector<qreal> widths(count, 0);
    if (count == 0)
        return widths;
    // For example, natural widths of 100 and 200 in 495 leave 195 over, so each column gains 97.5
    // and they become 197.5 and 297.5.
    if (total <= width) {
        // Room to spare: every column gets its natural width and an equal share of the rest.
        for (std::size_t c = 0; c < count; ++c)
            widths[c] = natural[c] + (width - total) / static_cast<qreal>(count);
        return widths;
    }
    const qreal leastTotal = std::accumulate(least.begin(), least.end(), qreal(0));
    if (leastTotal <= width) {
        // Every word fits its column: each column gets its widest word, and the columns divide
        // the rest in proportion to what they lack of their natural width.
        const qreal lacking = total - leastTotal;
        // The divisor is above zero here, since total exceeds width and leastTotal does not. For
        // example, with width 495, natural widths 400 and 395 and least widths 100 and 95, 300 is
        // left to share and 600 is lacking. Each column gets half of what it lacks: 250 and 245.
        for (std::size_t c = 0; c < count; ++c)
            widths[c] = least[c] + (width - leastTotal) * (natural[c] - least[c]) / lacking;
        return widths;
    }
    // Not even the words fit: narrow columns keep their width up to an equal share, the wide
    // ones divide the rest in proportion to what they lack, and their words break inside.
    const qreal fair = width / static_cast<qreal>(count);
    // For example, three unbreakable texts of 65, 365 and 465 in 495 have a fair share of 165.
    // They start at 65, 165 and 165, which leaves 100 to share against a lack of 0, 200 and 300.
    // The result is 65, 205 and 225.
    qreal rest = width;
    qreal lacking = 0;
    for (std::size_t c = 0; c < count; ++c) {
        widths[c] = std::min(natural[c], fair);
        rest -= widths[c];
        lacking += natural[c] - widths[c];
    }
    for (std::size_t c = 0; c < count; ++c)
        if (lacking > 0)
            widths[c] += rest * (natural[c] - widths[c]) / lacking;
    return widths;
}

// Lays the table out as draw operations and returns the height just below its last row, on the
// page where it ended. The column widths are computed once for all rows, so the grid lines up
// across pages.
qreal PdfDocumentBuilder::DrawTable(qreal x, qreal y, const PdfTable& table)
{
    const std::vector<qreal> widths = TableColumnWidths(table, AREA_WIDTH - x);
    const auto line = [this](QPointF from, QPointF to) {
        PdfDrawOp op;
        op.kind = PdfDrawOp::Kind::Line;
        op.Rect = QRectF(from, to);
        Add(std::move(op));
    };
    // The tallest wrapped cell sets the height of the row. It must wrap at the same inner width as
    // drawRow, otherwise a text could need more lines than its row has room for.
    const auto rowHeight = [&](const QStringList& cells, PdfFontRole font) {
        qreal height = 0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QString text = static_cast<std::size_t>(cells.size()) > c ? cells[static_cast<qsizetype>(c)] : QString();
            if (!text.isEmpty())
                height = std::max(height,
                                  _metrics.MeasureText(text, font, widths[c] - 2 * TABLE_CELL_PADDING).height());
        }
        // An empty row keeps the height of one line.
        if (height == 0)
            height = _metrics.MeasureText(QStringLiteral("0"), font, 0).height();
        return height + 2 * TABLE_CELL_PADDING;
    };
    // Draws the top edge and the vertical lines but no bottom edge: the top edge of the next row
    // serves as that, and the last row on a page needs a separate closing line.
    const auto drawRow = [&](const QStringList& cells, PdfFontRole font, qreal top, qreal height) {
        qreal left = x;
        line(QPointF(x, top), QPointF(x + std::accumulate(widths.begin(), widths.end(), qreal(0)), top));
        for (std::size_t c = 0; c < widths.size(); ++c) {
            line(QPointF(left, top), QPointF(left, top + height));
            const QString text = static_cast<std::size_t>(cells.size()) > c ? cells[static_cast<qsizetype>(c)] : QString();
            if (!text.isEmpty()) {
                PdfDrawOp op;
                op.Text = text;
                op.Font = font;
                const qreal inner = widths[c] - 2 * TABLE_CELL_PADDING;
                op.Rect = QRectF(left + TABLE_CELL_PADDING, top + TABLE_CELL_PADDING, inner,
                                 _metrics.MeasureText(text, font, inner).height());
                Add(std::move(op));
            }
            left += widths[c];
        }
        // After the loop, left has passed every column, so this is the right edge of the table.
        line(QPointF(left, top), QPointF(left, top + height));
    };
    const qreal tableWidth = std::accumulate(widths.begin(), widths.end(), qreal(0));
    const qreal headerHeight = rowHeight(table.Columns, PdfFontRole::TableBold);

    drawRow(table.Columns, PdfFontRole::TableBold, y, headerHeight);
    y += headerHeight;
    for (const auto& row : table.Rows) {
        const qreal height = rowHeight(row, PdfFontRole::Table);
        // A row is never split: if it would pass the bottom of the area, it moves to the next page
        // as a whole. With an area height of 742, a row of 18 at 730 would end at 748 and so
        // starts a new page.
        if (y + height > AREA_HEIGHT) {
            // The grid has to be closed before AddPage, while y still refers to the page being
            // left.
            line(QPointF(x, y), QPointF(x + tableWidth, y));
            AddPage();
            y = 0;
            drawRow(table.Columns, PdfFontRole::TableBold, y, headerHeight);
            y += headerHeight;
        }
        drawRow(row, PdfFontRole::Table, y, height);
        y += height;
    }
    // Closes the grid under the last row, or under the header if the table has no rows.
    line(QPointF(x, y), QPointF(x + tableWidth, y));
    return y;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
