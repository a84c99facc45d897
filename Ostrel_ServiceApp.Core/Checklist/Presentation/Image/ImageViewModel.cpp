#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

#include <QHash>
#include <QUuid>

#include <array>
#include <mutex>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image {

namespace {

// The pictures of the living image objects by their id, for the image provider (which may ask
// from a loader thread). The pictures are implicitly shared and never change after `Create`.
std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}
QHash<QString, QImage>& Registry()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

} // namespace

ImageViewModel::ImageViewModel(QObject* parent)
    : QObject(parent), _imageId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    Shared::ViewModels::KeepCppOwnership(this);
}

ImageViewModel::~ImageViewModel()
{
    const std::lock_guard lock(RegistryMutex());
    Registry().remove(_imageId);
}

QUrl ImageViewModel::ImageUrl() const
{
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(ProviderName), _imageId));
}

QImage ImageViewModel::FindImageSource(const QString& id)
{
    const std::lock_guard lock(RegistryMutex());
    return Registry().value(id);
}

std::shared_ptr<ImageViewModel> ImageViewModel::Create(BlobPtr blob, StreamPtr stream)
{
    QByteArray bytes = stream ? ReadStreamAsByteArray(*stream) : QByteArray();
    // The stream is kept but read no more: its file handle goes now, since removing the photo
    // deletes the file.
    if (stream)
        stream->close();
    auto image = std::make_shared<ImageViewModel>();
    image->_blob = std::move(blob);
    image->_imageSource = QImage::fromData(bytes);
    image->_bytes = std::move(bytes);
    image->_stream = std::move(stream);
    {
        const std::lock_guard lock(RegistryMutex());
        Registry().insert(image->_imageId, image->_imageSource);
    }
    return image;
}

QByteArray ImageViewModel::ReadStreamAsByteArray(QIODevice& input)
{
    constexpr qint64 BlockSize = 16384;
    std::array<char, BlockSize> buffer{};
    QByteArray bytes;
    for (;;) {
        const qint64 read = input.read(buffer.data(), BlockSize);
        if (read <= 0)
            break;
        bytes.append(buffer.data(), read);
    }
    return bytes;
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image
