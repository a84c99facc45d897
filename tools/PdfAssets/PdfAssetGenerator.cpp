// Draws the eight images of the PDF report with QPainter and writes them as PNG files into the
// folder given as the only argument (Ostrel_ServiceApp.Core/Shared/Pdf/Assets).
// Usage: QT_QPA_PLATFORM=offscreen PdfAssetGenerator <folder>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// QColor is a plain value type, so these constants can be built before main creates the
// QGuiApplication.
const QColor Green(0x16, 0xB9, 0x3A);
const QColor Orange(0xFF, 0x95, 0x19);
const QColor BeigeGrey(0xAC, 0xA1, 0x94);
const QColor Red(0xE3, 0x00, 0x0B);

// Runs the callback at once on a painter bound to a new image, so the lambdas passed in need not
// outlive the call. The painter is ended by hand because its destructor would run after the image
// has been handed to the return value.
QImage Draw(int width, int height, const std::function<void(QPainter&)>& paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without the fill, the area around the shapes would
    // hold random data instead of being transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    return image;
}

// The circle spans 1 to 37, which leaves one pixel of margin in a 38x38 image for the smoothed
// edge. The painter is left without a pen, so a caller that draws a mark on top has to set its own
// pen afterwards.
void Disc(QPainter& painter, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1, 1, 36, 36));
}

QPen WhiteStroke(qreal width)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The empty square of a check box.
void BoxFrame(QPainter& painter)
{
    // The pen is centred on the outline: 0.75 falls outside the rectangle, so the frame reaches
    // from 0.75 to 19.25 and is not cut off in a 20x20 image.
    painter.setPen(QPen(BeigeGrey, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 2, 2);
}

// A toggle switch: the coloured track with the white knob at `knobX`.
void Switch(QPainter& painter, const QColor& colour, qreal knobX)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The radius of 9 is half the height of 18, which makes both ends half circles.
    painter.drawRoundedRect(QRectF(1, 1, 42, 18), 9, 9);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(knobX, 3, 14, 14));
}

QImage Logo()
{
    // A word mark: a red square with a stylised mould outline and the name beside it.
    return Draw(2360, 472, [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Red);
        painter.drawRoundedRect(QRectF(16, 16, 440, 440), 48, 48);
        // Half of the 36 wide pen lies on each side of the path, so the outline from 96 to 376
        // paints 78 to 394, well within the red square (16 to 456).
        painter.setPen(QPen(Qt::white, 36, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        QPainterPath mould;
        mould.moveTo(96, 120);
        mould.lineTo(376, 120);
        mould.lineTo(376, 352);
        mould.lineTo(276, 352);
        mould.lineTo(276, 236);
        mould.lineTo(196, 236);
        mould.lineTo(196, 352);
        mould.lineTo(96, 352);
        mould.closeSubpath();
        painter.drawPath(mould);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(300);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.drawText(QRectF(520, 0, 1840, 472), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("OSTREL"));
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Text drawing needs a QGuiApplication, so it has to exist before Logo is called.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: PdfAssetGenerator <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Stops the program with exit code 1 at the first image that cannot be written; images saved
    // before it stay in the folder. The folder has to exist already, as neither filePath nor
    // QImage::save creates it.
    const auto save = [&folder](const QImage& image, const char* name) {
        if (!image.save(folder.filePath(QString::fromLatin1(name)), "PNG")) {
            std::fprintf(stderr, "could not write %s\n", name);
            std::exit(1);
        }
    };

    save(Logo(), "logo_res.png");
    save(Draw(38, 38, [](QPainter& p) {
        Disc(p, Green);
        p.setPen(WhiteStroke(4));
        p.drawPolyline(QPolygonF({QPointF(10, 19.5), QPointF(16.5, 26), QPointF(28, 12.5)}));
    }), "checklist_finished_res.png");
    save(Draw(38, 38, [](QPainter& p) {
        Disc(p, Orange);
        p.setPen(WhiteStroke(4));
        // The arrow head is symmetric about y = 19, the centre of the disc.
        p.drawPolyline(QPolygonF({QPointF(15, 10), QPointF(24, 19), QPointF(15, 28)}));
    }), "checklist_skipped_res.png");
    save(Draw(38, 38, [](QPainter& p) { Disc(p, BeigeGrey); }), "checklist_none_res.png");
    save(Draw(20, 20, [](QPainter& p) {
        BoxFrame(p);
        p.setPen(QPen(BeigeGrey, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 10.5), QPointF(8.5, 14), QPointF(15, 6)}));
    }), "checkbox_true_res.png");
    save(Draw(20, 20, [](QPainter& p) { BoxFrame(p); }), "checkbox_false_res.png");
    // Knob positions 26 and 4 mirror each other: the 14 wide knob ends at 40, 3 short of the
    // track's end at 43, or starts 3 after the track's start at 1.
    save(Draw(44, 20, [](QPainter& p) { Switch(p, Green, 26); }), "erosion_true_res.png");
    save(Draw(44, 20, [](QPainter& p) { Switch(p, Red, 4); }), "erosion_false_res.png");
    return 0;
}
