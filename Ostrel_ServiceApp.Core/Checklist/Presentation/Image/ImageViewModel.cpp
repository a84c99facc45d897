#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

#include <array>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image {

ImageViewModel::ImageViewModel(QObject* parent) : QObject(parent)
{
    Shared::ViewModels::KeepCppOwnership(this);
}

std::shared_ptr<ImageViewModel> ImageViewModel::Create(BlobPtr blob, StreamPtr stream)
{
    QByteArray bytes = stream ? ReadStreamAsByteArray(*stream) : QByteArray();
    auto image = std::make_shared<ImageViewModel>();
    image->_blob = std::move(blob);
    image->_imageSource = QImage::fromData(bytes);
    image->_bytes = std::move(bytes);
    image->_stream = std::move(stream);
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
