/*
 * Reads picture sizes and decodes pictures, either from the Qt resources or from a photo's bytes
 * or file. Both photo methods open their source through the same helper, so they agree on which
 * source is used and on the orientation. Sizes come from the reader without decoding the pixels,
 * which lets a layout be computed before any picture is loaded. No state is kept between calls.
 */
#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfImages.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

using Lumivast::Common::System::FileNotFoundException;
using Lumivast::Common::System::FormatException;

namespace {

// A reader over the photo's bytes or its file; `buffer` keeps the bytes' device alive.
std::unique_ptr<QImageReader> OpenReader(const Snapshot::PhotoSnapshot& photo, std::unique_ptr<QBuffer>& buffer)
{
    std::unique_ptr<QImageReader> reader;
    // Bytes take precedence: the file path is looked at only when there are none.
    if (!photo.Data.isEmpty()) {
        buffer = std::make_unique<QBuffer>();
        buffer->setData(photo.Data);
        buffer->open(QIODevice::ReadOnly);
        reader = std::make_unique<QImageReader>(buffer.get());
    } else {
        if (photo.FilePath.isEmpty() || !QFile::exists(photo.FilePath))
            throw FileNotFoundException(QStringLiteral("The picture %1 does not exist").arg(photo.FilePath));
        reader = std::make_unique<QImageReader>(photo.FilePath);
    }
    // This makes read() turn the picture upright, but size() still reports the stored orientation,
    // so the callers swap the sides themselves.
    reader->setAutoTransform(true);
    return reader;
}

QString Describe(const Snapshot::PhotoSnapshot& photo)
{
    return photo.Data.isEmpty() ? photo.FilePath : QStringLiteral("of %1 bytes").arg(photo.Data.size());
}

// Qt's flag for a quarter turn is also contained in its values for 270 degrees and for the
// mirrored quarter turns, so this one test covers every case in which width and height change
// places.
bool SwapsAxes(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

} // namespace

QImage PdfImages::GetResourceImage(const QString& name)
{
    QImageReader reader(QStringLiteral(":/") + name);
    QImage image = reader.read();
    if (image.isNull())
        throw FileNotFoundException(QStringLiteral("The report image %1 could not be read: %2")
                                        .arg(name, reader.errorString()));
    return image;
}

QSize PdfImages::ResourceImageSize(const QString& name)
{
    QImageReader reader(QStringLiteral(":/") + name);
    const QSize size = reader.size();
    if (!size.isValid())
        throw FileNotFoundException(QStringLiteral("The report image %1 could not be read: %2")
                                        .arg(name, reader.errorString()));
    return size;
}

QSize PdfImages::PhotoSize(const Snapshot::PhotoSnapshot& photo)
{
    // Declared before the reader, so that it is destroyed after it; the reader uses the buffer as
    // its device.
    std::unique_ptr<QBuffer> buffer;
    const auto reader = OpenReader(photo, buffer);
    QSize size = reader->size();
    if (!size.isValid() || size.isEmpty())
        throw FormatException(QStringLiteral("The picture %1 could not be read: %2")
                                  .arg(Describe(photo), reader->errorString()));
    // A photo stored as 4000 x 3000 with a quarter turn is reported as 3000 x 4000.
    if (SwapsAxes(reader->transformation()))
        size.transpose();
    return size;
}

QImage PdfImages::DecodePhoto(const Snapshot::PhotoSnapshot& photo, QSize maxPixels)
{
    std::unique_ptr<QBuffer> buffer;
    const auto reader = OpenReader(photo, buffer);
    QSize size = reader->size();
    const bool swaps = SwapsAxes(reader->transformation());
    // If the size is unknown or no valid limit is given, the photo is decoded at full size.
    if (size.isValid() && maxPixels.isValid()) {
        // The scaled size is that of the stored (not yet rotated) image; JPEG decodes it at a
        // fraction of the full cost.
        const QSize limit = swaps ? maxPixels.transposed() : maxPixels;
        // Photos are only ever shrunk. With a quarter turn and a limit of 600 x 800, a stored 4000
        // x 3000 is compared with 800 x 600, scaled to that, and comes out as 600 x 800. The
        // minimum of one pixel matters for extreme shapes: 4000 x 2 within 400 x 400 would
        // otherwise get a height of 0.
        if (size.width() > limit.width() || size.height() > limit.height())
            reader->setScaledSize(size.scaled(limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader->read();
    if (image.isNull())
        throw FormatException(QStringLiteral("The picture %1 could not be decoded: %2")
                                  .arg(Describe(photo), reader->errorString()));
    return image;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
