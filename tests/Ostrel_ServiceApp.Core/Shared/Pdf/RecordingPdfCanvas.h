/*
 * Stands in for a real PDF canvas in layout tests: it answers text measurements by simple
 * arithmetic and stores each text, picture and line with the page it was drawn on. BeginPage
 * advances the page number that the draw calls attach to their records. Tests read the public
 * lists directly or through the lookup functions.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/IPdfCanvas.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfLayoutConstants.h"

#include <QList>

#include <cmath>

namespace Ostrel_ServiceApp::Testing {

//! A canvas with fixed metrics that keeps what was drawn, for layout tests. A character is half
//! the font size wide (bold: 0.6), a line 1.25 times the size high; a text wraps into
//! ceil(width / maxWidth) lines. Coordinates are recorded as given (page coordinates).
class RecordingPdfCanvas : public Core::Shared::Pdf::IPdfCanvas
{
public:
    using PdfFontRole = Core::Shared::Pdf::PdfFontRole;

    struct Text
    {
        int Page;
        QRectF Rect;
        QString Value;
        PdfFontRole Font;
    };
    struct Image
    {
        int Page;
        QRectF Rect;
        QSize Pixels;
    };
    struct Line
    {
        int Page;
        QPointF From;
        QPointF To;
    };

    // Roles without a case of their own, such as TextBold, use the normal text size.
    static qreal Size(PdfFontRole font)
    {
        using namespace Core::Shared::Pdf::PdfLayoutConstants;
        switch (font) {
        case PdfFontRole::Headline:
            return HEADLINE_TEXT_SIZE;
        case PdfFontRole::Footer:
            return FOOTER_TEXT_SIZE;
        case PdfFontRole::Table:
        case PdfFontRole::TableBold:
            return TABLE_TEXT_SIZE;
        default:
            return TEXT_SIZE;
        }
    }
    static qreal CharWidth(PdfFontRole font)
    {
        const bool bold = font == PdfFontRole::TextBold || font == PdfFontRole::TableBold;
        return Size(font) * (bold ? 0.6 : 0.5);
    }
    static qreal LineHeight(PdfFontRole font) { return Size(font) * 1.25; }

    // Example: 200 characters in the Table font are 900 wide; with a maxWidth of 100 they take 9
    // lines, 101.25 high. Only the total width counts, not where words end.
    QSizeF MeasureText(const QString& text, PdfFontRole font, qreal maxWidth) const override
    {
        const qreal width = text.size() * CharWidth(font);
        // A maxWidth of zero or less means no limit, which also keeps the division below from
        // dividing by zero.
        if (maxWidth <= 0 || width <= maxWidth)
            return {width, LineHeight(font)};
        return {maxWidth, std::ceil(width / maxWidth) * LineHeight(font)};
    }
    void BeginPage() override { ++_page; }
    void DrawText(const QRectF& rect, const QString& text, PdfFontRole font) override
    {
        Texts.append(Text{_page, rect, text, font});
    }
    void DrawImage(const QRectF& rect, const QImage& image) override
    {
        Images.append(Image{_page, rect, image.size()});
    }
    void DrawLine(const QPointF& from, const QPointF& to) override { Lines.append(Line{_page, from, to}); }
    void Finish() override { Finished = true; }

    //! The first text drawn with exactly that value; fails the test when there is none.
    [[nodiscard]] const Text* Find(const QString& value, int page = -1) const
    {
        // A negative page searches all pages, and null is returned when nothing matches, so check
        // before use. The pointer refers into Texts, and drawing more text may invalidate it.
        for (const auto& text : Texts)
            if (text.Value == value && (page < 0 || text.Page == page))
                return &text;
        return nullptr;
    }
    [[nodiscard]] QList<Text> TextsOn(int page) const
    {
        QList<Text> found;
        for (const auto& text : Texts)
            if (text.Page == page)
                found.append(text);
        return found;
    }
    [[nodiscard]] QList<Image> ImagesOn(int page) const
    {
        QList<Image> found;
        for (const auto& image : Images)
            if (image.Page == page)
                found.append(image);
        return found;
    }

    [[nodiscard]] int Pages() const { return _page + 1; }

    QList<Text> Texts;
    QList<Image> Images;
    QList<Line> Lines;
    bool Finished = false;

private:
    // Starts at -1 so that the first BeginPage makes page 0; anything drawn before that is
    // recorded on page -1.
    int _page = -1;
};

} // namespace Ostrel_ServiceApp::Testing
