#include "Ostrel_ServiceApp.Core/Shared/Services/detail/JpegPhoto.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace Ostrel_ServiceApp::Core::Shared::Services::detail {

std::optional<QByteArray> JpegPhoto::FromPicked(const QByteArray& bytes)
{
    QBuffer input;
    input.setData(bytes);
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Judged by the content: a file's extension says nothing about what a picker hands over.
    if (QImageReader::imageFormat(&input) == "jpeg")
        return bytes;

    input.seek(0);
    QImageReader reader(&input);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (image.hasAlphaChannel()) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = std::move(opaque);
    }

    QByteArray encoded;
    QBuffer output(&encoded);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(Quality);
    // A picture that was read but cannot be written is a fault of the installation (no JPEG
    // support), which must not pass for a file that was simply not a photo.
    if (!writer.write(image))
        throw Lumivast::Common::System::InvalidOperationException(
            QStringLiteral("Could not encode the photo as JPEG: %1").arg(writer.errorString()));
    return encoded;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::detail
