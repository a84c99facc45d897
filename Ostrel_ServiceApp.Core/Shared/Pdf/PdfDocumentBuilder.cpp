/*
 * Lays out a checklist document as lists of drawing steps, one list per page, and later replays
 * them on a canvas. GeneratePDFForChecklist drives the layout: the drawing methods measure their
 * text or picture, hand a step to Add, and most return a size or a y from which the caller places
 * the next item. Add shifts content from area to page coordinates, while the header and footer
 * bands are built in page coordinates and stay out of the page lists. Paint must come after the
 * layout, because the footer reads the page count at that moment.
 */
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfDocumentBuilder.h"

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfImages.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfLayoutConstants.h"

#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

using namespace PdfLayoutConstants;
using Localization::TextResource;
using Snapshot::ChecklistSnapshot;
using Snapshot::MouldSnapshot;
using Snapshot::PdfEntryStatus;
using Snapshot::PdfEntryType;
using Snapshot::PhotoSnapshot;

namespace {

// Turns the characters in [begin, end) into German notation. The length comes from the two
// pointers because to_chars writes no terminating zero. The decimal sign is taken from the German
// locale, not the system's, so output is the same on every machine: "1.5" becomes "1,5" and
// "1e+20" becomes "1E+20".
QString ShortestGeneral(const char* begin, const char* end)
{
    QString text = QString::fromLatin1(begin, end - begin);
    text.replace(u'.', QLocale(QLocale::German).decimalPoint());
    text.replace(u'e', u'E');
    return text;
}

} // namespace

// Keeps a reference, so `metrics` must outlive the builder. It has to measure as the painting
// canvas does, otherwise line breaks and positions fixed in the layout no longer match what is
// drawn.
PdfDocumentBuilder::PdfDocumentBuilder(const IPdfCanvas& metrics)
    : _metrics(metrics)
{
}

// Pages are appended and never cleared here, so a second call on the same instance would add a
// second document behind the first.
void PdfDocumentBuilder::GeneratePDFForChecklist(const ChecklistSnapshot& checklist, const MouldSnapshot& mould,
                                                 const QDate& today)
{
    AddHeader();
    GeneratePageForMould(mould);
    for (const auto& entry : checklist.Entries) {
        // PDF entries are dropped here, before the page method, whose default branch would
        // otherwise lay them out as normal entries.
        if (entry.Type == PdfEntryType::PDF)
            continue;
        GeneratePageForChecklistEntry(entry);
    }
    AddFooter(checklist, mould, today);
}

void PdfDocumentBuilder::AddPage()
{
    _pages.emplace_back();
}

// Single entry point for page content. A step that arrives before any page exists opens the first
// one.
void PdfDocumentBuilder::Add(PdfDrawOp op)
{
    if (_pages.empty())
        AddPage();
    // Callers count from the drawing area's corner, the canvas from the page's corner: with the
    // margin of 50, a step at (0, 10) is stored at (50, 60). Band steps already use page
    // coordinates and must not pass through here.
    op.Rect.translate(PAGE_MARGIN, PAGE_MARGIN);
    _pages.back().push_back(std::move(op));
}

bool PdfDocumentBuilder::IsBlank(const QString& text) const
{
    return text.trimmed().isEmpty();
}

// Looks the size up once per name and keeps it. The cache is also what the const DrawLogo reads
// later, when it can no longer load anything itself.
QSize PdfDocumentBuilder::ResourceSize(const QString& name)
{
    auto found = _resourceSizes.constFind(name);
    if (found == _resourceSizes.constEnd())
        found = _resourceSizes.insert(name, PdfImages::ResourceImageSize(name));
    return *found;
}

// At scale 1 one image pixel becomes one point; an image of 100 x 50 pixels at 0.8 takes 80 x 40
// points.
void PdfDocumentBuilder::DrawResource(qreal x, qreal y, const QString& name, qreal scale)
{
    const QSize pixels = ResourceSize(name);
    PdfDrawOp op;
    op.kind = PdfDrawOp::Kind::Image;
    op.Rect = QRectF(x, y, pixels.width() * scale, pixels.height() * scale);
    op.ResourceName = name;
    Add(std::move(op));
}

// --- Header and footer bands ---------------------------------------------------------------------

void PdfDocumentBuilder::AddHeader()
{
    // The logo's size is checked now, so a missing image fails the layout, not the paint pass.
    (void)ResourceSize(QString::fromLatin1(PdfImages::Logo));
    _hasHeader = true;
}

void PdfDocumentBuilder::AddFooter(const ChecklistSnapshot& checklist, const MouldSnapshot& mould,
                                   const QDate& today)
{
    _footerText = mould.Name + QStringLiteral(" - ") + checklist.Name + QStringLiteral(" - ")
            + today.toString(QStringLiteral("dd.MM.yyyy"));
}

// Empty until AddHeader has run. That condition also ensures that the logo's size is in the cache
// before DrawLogo asks for it.
std::vector<PdfDrawOp> PdfDocumentBuilder::HeaderBand() const
{
    std::vector<PdfDrawOp> band;
    if (_hasHeader)
        DrawLogo(band);
    return band;
}

void PdfDocumentBuilder::DrawLogo(std::vector<PdfDrawOp>& band) const
{
    const QString name = QString::fromLatin1(PdfImages::Logo);
    // Reads the cache without filling it; a name that AddHeader has not loaded would yield an
    // invalid QSize.
    const QSize pixels = _resourceSizes.value(name);
    const qreal width = pixels.width() * LOGO_SCALE;
    PdfDrawOp logo;
    logo.kind = PdfDrawOp::Kind::Image;
    // No margin is applied: the logo touches the page's top and right edges.
    logo.Rect = QRectF(PAGE_WIDTH - width, 0, width, pixels.height() * LOGO_SCALE);
    logo.ResourceName = name;
    band.push_back(std::move(logo));
}

// The total comes from PageCount at the time of the call, so a band requested during the layout
// would show too low a number.
std::vector<PdfDrawOp> PdfDocumentBuilder::FooterBand(int pageNumber) const
{
    std::vector<PdfDrawOp> band;
    DrawFooterText(band, PAGE_WIDTH, FOOTER_TOP, _footerText);
    DrawFooterPages(band, pageNumber, FOOTER_TOP);
    return band;
}

void PdfDocumentBuilder::DrawFooterLine(std::vector<PdfDrawOp>& band, qreal x, qreal y, const QString& text) const
{
    PdfDrawOp op;
    op.Text = text;
    op.Font = PdfFontRole::Footer;
    op.SingleLine = true;
    // A maximum width of 0 measures the text unbroken, matching the SingleLine flag that Paint
    // acts on.
    op.Rect = QRectF(QPointF(x, y), _metrics.MeasureText(text, PdfFontRole::Footer, 0));
    band.push_back(std::move(op));
}

void PdfDocumentBuilder::DrawFooterText(std::vector<PdfDrawOp>& band, qreal width, qreal y, const QString& text) const
{
    if (IsBlank(text))
        return;
    const QSizeF size = _metrics.MeasureText(text, PdfFontRole::Footer, 0);
    DrawFooterLine(band, GetCenterTextPosX(width, size.width()), y, text);
}

// Page 2 of 5 prints as "2 / 5".
void PdfDocumentBuilder::DrawFooterPages(std::vector<PdfDrawOp>& band, int pageNumber, qreal y) const
{
    DrawFooterLine(band, 0, y, QStringLiteral("%1 / %2").arg(pageNumber).arg(PageCount()));
}

// --- Mould page ----------------------------------------------------------------------------------

void PdfDocumentBuilder::GeneratePageForMould(const MouldSnapshot& mould)
{
    AddPage();
    const std::array<std::pair<QString, QString>, 7> rows = {{
        {TextResource::MouldLabelOstrelId(), mould.OstrelId},
        {TextResource::MouldLabelName(), mould.Name},
        {TextResource::MouldLabelMaterial(), mould.Material},
        {TextResource::MouldLabelMatChargenNr(), mould.MaterialChargeNr},
        {TextResource::MouldLabelOrder(), mould.Order},
        {TextResource::MouldLabelOstrelDrawingNr(), mould.OstrelDrawingNr},
        {TextResource::MouldLabelManufacturingDate(), mould.ManufacturingDate.toString(QStringLiteral("dd.MM.yyyy"))},
    }};
    qreal y = ENTRY_TEXT_POS_Y;
    for (const auto& [label, value] : rows) {
        const QSizeF labelSize = DrawText(0, y, label, true);
        DrawText(labelSize.width() + DEFAULT_MARGIN, y, value, false);
        // The step follows the label's height, so a row with a blank value, such as an invalid
        // date that formats to empty text, still keeps its place.
        y += labelSize.height() + DEFAULT_MARGIN;
    }
}

// --- Drawing operations --------------------------------------------------------------------------

QSizeF PdfDocumentBuilder::DrawText(qreal x, qreal y, const QString& text, bool bold)
{
    if (IsBlank(text))
        return {0, 0};
    const PdfFontRole font = bold ? PdfFontRole::TextBold : PdfFontRole::Text;
    const QSizeF size = _metrics.MeasureText(text, font, AREA_WIDTH - TEXT_WIDTH_INSET);
    PdfDrawOp op;
    op.Text = text;
    op.Font = font;
    // The rectangle is as wide as the wrap width, so painting breaks the lines where measuring did.
    op.Rect = QRectF(x, y, AREA_WIDTH - TEXT_WIDTH_INSET, size.height());
    Add(std::move(op));
    return size;
}

QSizeF PdfDocumentBuilder::DrawHeadline(qreal x, qreal y, const QString& text)
{
    if (IsBlank(text))
        return {0, 0};
    const QSizeF size = _metrics.MeasureText(text, PdfFontRole::Headline, 0);
    PdfDrawOp op;
    op.Text = text;
    op.Font = PdfFontRole::Headline;
    op.SingleLine = true;
    op.Rect = QRectF(QPointF(x, y), size);
    Add(std::move(op));
    return size;
}

void PdfDocumentBuilder::DrawChecklistStatus(qreal x, qreal y, PdfEntryStatus status)
{
    // Any status other than Finished or Skipped shows the neutral image.
    const char* name = status == PdfEntryStatus::Finished ? PdfImages::ChecklistFinished
            : status == PdfEntryStatus::Skipped          ? PdfImages::ChecklistSkipped
                                                         : PdfImages::ChecklistNone;
    DrawResource(x, y - 5, QString::fromLatin1(name), 1);
}

QSizeF PdfDocumentBuilder::DrawCheckbox(qreal x, qreal y, bool ticked)
{
    const QString name = QString::fromLatin1(ticked ? PdfImages::CheckboxTrue : PdfImages::CheckboxFalse);
    DrawResource(x, y, name, 1);
    // The pixel size equals the drawn size in points because the box is drawn at scale 1.
    return QSizeF(ResourceSize(name));
}

void PdfDocumentBuilder::DrawErosionLabelResult(qreal x, qreal y, bool done)
{
    DrawResource(x, y, QString::fromLatin1(done ? PdfImages::ErosionTrue : PdfImages::ErosionFalse),
                 EROSION_SWITCH_SCALE);
}

qreal PdfDocumentBuilder::DrawImage(qreal x, qreal y, const PhotoSnapshot& photo)
{
    const QSizeF pixels(PdfImages::PhotoSize(photo));
    // With the documented 842, 180 and 100, a picture moves to a new page once y exceeds 562.
    if (PAGE_HEIGHT - y - IMAGE_HEIGHT_INSET < MIN_IMAGE_HEIGHT) {
        AddPage();
        y = 0;
    }
    // Small pictures are enlarged as well. At y = 0 the height is 662; a photo of 4000 x 3000
    // would then be about 883 wide, more than the area's 495, and ends up as 495 x 371.25.
    QSizeF size = ScaleImageProportionalToMaxHeight(pixels, PAGE_HEIGHT - y - IMAGE_HEIGHT_INSET);
    // A wide picture would run off the page's right edge at that height.
    if (size.width() > AREA_WIDTH - x)
        size = ScaleImageProportionalToMaxWidth(pixels, AREA_WIDTH - x);
    PdfDrawOp op;
    op.kind = PdfDrawOp::Kind::Image;
    op.Rect = QRectF(QPointF(x, y), size);
    op.Photo = photo;
    Add(std::move(op));
    return y + size.height();
}

// Works out all sizes first, since a row's page break depends on photos not yet placed. An empty
// list draws nothing and returns `y`.
qreal PdfDocumentBuilder::DrawImagesInGrid(qreal x, qreal y, const QList<PhotoSnapshot>& photos, int columns)
{
    const qreal rowWidth = AREA_WIDTH - TEXT_WIDTH_INSET;
    // A column count below 1 is treated as one column, which avoids a division by zero.
    const qreal width = rowWidth / std::max(columns, 1);
    std::vector<QSizeF> sizes;
    sizes.reserve(photos.size());
    for (const auto& photo : photos)
        sizes.push_back(ScaleImageProportionalToMaxWidth(QSizeF(PdfImages::PhotoSize(photo)), width));

    qreal cursorX = x;
    qreal cursorY = y;
    qreal rowHeight = 0;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        if (cursorX == x) {
            // A new row: its height is the tallest of the photos that will stand in it.
            qreal height = 0;
            qreal rowX = x;
            for (qsizetype j = i; j < photos.size() && rowX < rowWidth; ++j, rowX += width)
                height = std::max(height, sizes[static_cast<std::size_t>(j)].height());
            // A row 150 high at y = 600 would end at 750, past the area's 742, and moves to a new
            // page. The check for cursorY > 0 keeps a row taller than the whole area from leaving
            // an empty page behind.
            if (cursorY + height > AREA_HEIGHT && cursorY > 0) {
                AddPage();
                cursorY = 0;
            }
        }
        const QSizeF size = sizes[static_cast<std::size_t>(i)];
        PdfDrawOp op;
        op.kind = PdfDrawOp::Kind::Image;
        op.Rect = QRectF(QPointF(cursorX, cursorY), size);
        op.Photo = photos[i];
        Add(std::move(op));
        rowHeight = std::max(rowHeight, size.height());
        cursorX += size.width();
        // The tolerance absorbs rounding: three widths of 395 / 3 may add up to slightly less than
        // 395, and without it the next photo would be placed beyond the row's end.
        if (cursorX >= rowWidth - 0.001) {
            cursorY += rowHeight;
            cursorX = x;
            rowHeight = 0;
        }
    }
    // A full row has already been added to cursorY and reset rowHeight to 0; only an unfinished
    // last row still counts here.
    return cursorY + rowHeight;
}

// Width 595 and text width 195 give 200. Text wider than `width` gives a negative x and overhangs
// equally on both sides.
qreal PdfDocumentBuilder::GetCenterTextPosX(qreal width, qreal textWidth) noexcept
{
    return width * 0.5 - textWidth * 0.5;
}

// Sets the width to exactly `maxWidth`, enlarging if necessary: 200 x 100 at 395 becomes 395 x
// 197.5. The size's width must not be 0.
QSizeF PdfDocumentBuilder::ScaleImageProportionalToMaxWidth(QSizeF size, qreal maxWidth) noexcept
{
    return {maxWidth, size.height() * maxWidth / size.width()};
}

QSizeF PdfDocumentBuilder::ScaleImageProportionalToMaxHeight(QSizeF size, qreal maxHeight) noexcept
{
    return {size.width() * maxHeight / size.height(), maxHeight};
}

// Without a precision, to_chars writes the shortest digits that read back as the same value; 64
// characters are ample for that.
QString PdfDocumentBuilder::FormatNumber(double value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general);
    return ShortestGeneral(buffer.data(), result.ptr);
}

QString PdfDocumentBuilder::FormatNumber(float value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general);
    return ShortestGeneral(buffer.data(), result.ptr);
}

QString PdfDocumentBuilder::FormatNumber(int value)
{
    return QString::number(value);
}

// --- Paint pass ----------------------------------------------------------------------------------

void PdfDocumentBuilder::Paint(IPdfCanvas& canvas) const
{
    // Built-in images are decoded once per document and drawn from the same QImage on every page,
    // so the writer embeds each of them once; the logo is first reduced to what its print needs.
    QHash<QString, QImage> resources;
    // The returned reference points into the hash and holds only until the next insertion, so it
    // is used at once.
    const auto resource = [&resources](const PdfDrawOp& op) -> const QImage& {
        auto found = resources.find(op.ResourceName);
        if (found == resources.end()) {
            QImage image = PdfImages::GetResourceImage(op.ResourceName);
            const QSize limit = (op.Rect.size() * IMAGE_PIXELS_PER_POINT).toSize();
            // Reduces only images more than twice as wide as needed: with a limit of 100 pixels,
            // 200 stays and 201 is scaled. The first step drawn under a name decides the size for
            // later ones.
            if (image.width() > limit.width() * 2)
                image = image.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            found = resources.insert(op.ResourceName, image);
        }
        return *found;
    };
    const auto paint = [&](const PdfDrawOp& op) {
        switch (op.kind) {
        case PdfDrawOp::Kind::Text: {
            QRectF rect = op.Rect;
            // The stored rectangle has the measured width; passing 0 instead tells the canvas not
            // to break, so a rounding difference cannot wrap the last word.
            if (op.SingleLine)
                rect.setWidth(0);
            canvas.DrawText(rect, op.Text, op.Font);
            break;
        }
        case PdfDrawOp::Kind::Image:
            if (op.Photo)
                canvas.DrawImage(op.Rect,
                                 PdfImages::DecodePhoto(*op.Photo, (op.Rect.size() * IMAGE_PIXELS_PER_POINT).toSize()));
            else
                canvas.DrawImage(op.Rect, resource(op));
            break;
        case PdfDrawOp::Kind::Line:
            // A line step stores its two end points as opposite corners of the rectangle.
            canvas.DrawLine(op.Rect.topLeft(), op.Rect.bottomRight());
            break;
        }
    };
    const std::vector<PdfDrawOp> header = HeaderBand();
    for (std::size_t page = 0; page < _pages.size(); ++page) {
        canvas.BeginPage();
        for (const auto& op : header)
            paint(op);
        for (const auto& op : _pages[page])
            paint(op);
        for (const auto& op : FooterBand(static_cast<int>(page) + 1))
            paint(op);
    }
    canvas.Finish();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
