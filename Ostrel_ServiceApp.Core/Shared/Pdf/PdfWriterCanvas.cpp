/*
 * Measures text and draws pages into a PDF that is built in a byte array. Measuring works at any
 * time after construction, but drawing needs BeginPage first, and Finish must come last to
 * complete the bytes. Measuring and drawing share one layout routine and the same fonts, so a text
 * drawn in its measured rectangle breaks into the same lines.
 */
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfWriterCanvas.h"

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfLayoutConstants.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QPageLayout>
#include <QPageSize>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

namespace {

QFont MakeFont(qreal size, bool bold)
{
    QFont font(QString::fromLatin1(PdfWriterCanvas::FontFamily));
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setKerning(true);
    // Without hinting, glyph widths are not fitted to the coarse grid of a 72 dpi device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Lays `text` out line by line within `maxWidth` (unbounded when 0 or less); lines keep the
// font's line spacing, as a paragraph of the writer would.
void LayOut(QTextLayout& layout, qreal maxWidth)
{
    QTextOption option;
    // Wrapping prefers word boundaries but breaks inside a word that is wider than the line, which
    // narrow table columns depend on.
    option.setWrapMode(maxWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (maxWidth > 0)
            line.setLineWidth(maxWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

} // namespace

PdfWriterCanvas::PdfWriterCanvas()
    : _buffer(&_bytes)
{
    _buffer.open(QIODevice::WriteOnly);
    _writer = std::make_unique<QPdfWriter>(&_buffer);
    // At 72 dots per inch one unit is one point, so the layout constants can be used as
    // coordinates unchanged. The zero margins below put the origin at the corner of the page.
    _writer->setResolution(72);
    _writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                       QPageLayout::Point));
    _writer->setCreator(QStringLiteral("Ostrel ServiceApp"));
    // The order must match PdfFontRole, because Font uses the role's number as the index into this
    // list.
    _fonts = {MakeFont(PdfLayoutConstants::TEXT_SIZE, false), MakeFont(PdfLayoutConstants::TEXT_SIZE, true),
              MakeFont(PdfLayoutConstants::HEADLINE_TEXT_SIZE, false),
              MakeFont(PdfLayoutConstants::FOOTER_TEXT_SIZE, false),
              MakeFont(PdfLayoutConstants::TABLE_TEXT_SIZE, false),
              MakeFont(PdfLayoutConstants::TABLE_TEXT_SIZE, true)};
}

// If an exception ended the work before Finish, the painter is still active and must end before
// the writer it paints on is destroyed.
PdfWriterCanvas::~PdfWriterCanvas()
{
    if (_painter && _painter->isActive())
        _painter->end();
}

const QFont& PdfWriterCanvas::Font(PdfFontRole role) const
{
    return _fonts[static_cast<std::size_t>(role)];
}

QSizeF PdfWriterCanvas::MeasureText(const QString& text, PdfFontRole font, qreal maxWidth) const
{
    // The writer is passed as the paint device, so the font is measured at the writer's resolution
    // and not at the screen's.
    QTextLayout layout(text, Font(font), _writer.get());
    LayOut(layout, maxWidth);
    qreal width = 0;
    qreal height = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        width = std::max(width, line.naturalTextWidth());
        height += line.height();
    }
    return {width, height};
}

void PdfWriterCanvas::BeginPage()
{
    // Beginning the painter already opens the first page, so newPage is called only from the
    // second page on; otherwise the document would start with a blank one.
    if (!_started) {
        _painter = std::make_unique<QPainter>();
        if (!_painter->begin(_writer.get()))
            throw Lumivast::Common::System::InvalidOperationException(
                QStringLiteral("The PDF writer could not be opened"));
        _painter->setRenderHint(QPainter::Antialiasing);
        _painter->setPen(Qt::black);
        _started = true;
        return;
    }
    _writer->newPage();
}

void PdfWriterCanvas::DrawText(const QRectF& rect, const QString& text, PdfFontRole font)
{
    QTextLayout layout(text, Font(font), _writer.get());
    // Only the width of the rectangle limits the text; its height is not used, so nothing is
    // clipped.
    LayOut(layout, rect.width());
    // DrawLine leaves its thin grey pen set, so black has to be restored for each text.
    _painter->setPen(Qt::black);
    layout.draw(_painter.get(), rect.topLeft());
}

void PdfWriterCanvas::DrawImage(const QRectF& rect, const QImage& image)
{
    _painter->drawImage(rect, image);
}

void PdfWriterCanvas::DrawLine(const QPointF& from, const QPointF& to)
{
    _painter->setPen(QPen(QColor(0xBF, 0xBF, 0xBF), 0.5));
    _painter->drawLine(from, to);
}

void PdfWriterCanvas::Finish()
{
    // A document without pages still gets one blank page, and the painter used below is sure to
    // exist.
    if (!_started)
        BeginPage();
    // Ending the painter writes the closing part of the PDF into the buffer, so it has to come
    // before the buffer is closed.
    _painter->end();
    _buffer.close();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
