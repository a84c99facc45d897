#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/IPdfCanvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <array>
#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! The canvas of a real document: QPdfWriter on A4 portrait at 72 dots per inch, so one device
//! unit is one point, without page margins of its own (the report places everything itself).
//! Liberation Sans stands for Helvetica: same metrics, and it carries umlauts and "°".
//! Needs a QGuiApplication (the font database); usable from any one thread.
class PdfWriterCanvas final : public IPdfCanvas
{
public:
    PdfWriterCanvas();
    ~PdfWriterCanvas() override;
    PdfWriterCanvas(const PdfWriterCanvas&) = delete;
    PdfWriterCanvas& operator=(const PdfWriterCanvas&) = delete;

    [[nodiscard]] QSizeF MeasureText(const QString& text, PdfFontRole font, qreal maxWidth) const override;
    void BeginPage() override;
    void DrawText(const QRectF& rect, const QString& text, PdfFontRole font) override;
    void DrawImage(const QRectF& rect, const QImage& image) override;
    void DrawLine(const QPointF& from, const QPointF& to) override;
    void Finish() override;

    //! The finished document; valid after Finish.
    [[nodiscard]] QByteArray Bytes() const { return _bytes; }

    //! The family standing for Helvetica.
    static constexpr const char* FontFamily = "Liberation Sans";

private:
    [[nodiscard]] const QFont& Font(PdfFontRole role) const;

    QByteArray _bytes;
    QBuffer _buffer;
    std::unique_ptr<QPdfWriter> _writer;
    std::unique_ptr<QPainter> _painter;
    std::array<QFont, 6> _fonts;
    bool _started = false;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
