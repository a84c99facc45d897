#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfFontRole.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! What a report needs of a drawing surface: text measurement for the layout pass, and pages,
//! text, images and lines for the paint pass. Coordinates are PDF points from the page's top
//! left corner, y downwards. One instance draws one document, on one thread.
class IPdfCanvas
{
public:
    virtual ~IPdfCanvas() = default;

    //! Size of `text` in `font`, broken into lines at word boundaries (inside a word when a word
    //! alone is too wide) within `maxWidth`; a `maxWidth` of 0 or less keeps one line.
    [[nodiscard]] virtual QSizeF MeasureText(const QString& text, PdfFontRole font, qreal maxWidth) const = 0;

    //! Starts the next page; the first call starts the first page.
    virtual void BeginPage() = 0;
    //! Draws `text` from the rectangle's top left corner, broken as MeasureText breaks it within
    //! the rectangle's width; an empty rectangle width keeps one line.
    virtual void DrawText(const QRectF& rect, const QString& text, PdfFontRole font) = 0;
    virtual void DrawImage(const QRectF& rect, const QImage& image) = 0;
    //! A thin light-grey rule (the grid of a table).
    virtual void DrawLine(const QPointF& from, const QPointF& to) = 0;
    //! Ends the document; nothing may be drawn afterwards.
    virtual void Finish() = 0;

protected:
    IPdfCanvas() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
