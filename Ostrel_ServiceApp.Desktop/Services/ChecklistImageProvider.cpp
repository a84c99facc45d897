/*
 * Answers QML image requests by looking the id up among pictures already held in memory, then
 * scaling a copy to the size asked for.
 */
#include "Ostrel_ServiceApp.Desktop/Services/ChecklistImageProvider.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"

namespace Ostrel_ServiceApp::Desktop::Services {

using Core::Checklist::Presentation::Image::ImageViewModel;

ChecklistImageProvider::ChecklistImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage ChecklistImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image = ImageViewModel::FindImageSource(id);
    // Taken before scaling, so the caller learns the picture's own size: a 4000x3000 photo
    // requested at 200x200 reports 4000x3000 and returns 200x150.
    if (size)
        *size = image.size();
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace Ostrel_ServiceApp::Desktop::Services
