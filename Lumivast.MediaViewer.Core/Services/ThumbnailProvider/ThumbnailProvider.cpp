/*
 * Produces an item's thumbnail from its first attachment: it takes that blob, asks the registry
 * for a generator and returns the generator's task.
 */
#include "Lumivast.MediaViewer.Core/Services/ThumbnailProvider/ThumbnailProvider.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::MediaViewer::Core::Services::ThumbnailProvider {

namespace {

QCoro::Task<std::optional<Thumbnail>> NoThumbnail()
{
    co_return std::nullopt;
}

} // namespace

ThumbnailProvider::ThumbnailProvider(std::shared_ptr<ViewerRegistry::IViewerRegistry> registry)
    : _registry(std::move(registry))
{
    // Checked once here, so LoadThumbnail can use the registry without testing it.
    if (!_registry)
        throw Common::System::ArgumentNullException(QStringLiteral("registry"));
}

QCoro::Task<std::optional<Thumbnail>> ThumbnailProvider::LoadThumbnail(std::shared_ptr<Models::IItem> item,
                                                                      Models::Size thumbnailSize)
{
    // Stays null for a missing item, an absent or empty list, or a null first entry; later
    // attachments are not tried.
    Viewer::IViewer::Blob blob;
    if (item) {
        const auto attachments = item->GetAttachments();
        if (attachments && !attachments->empty() && attachments->front())
            blob = attachments->front()->GetBlob();
    }
    const auto generator = _registry->GetThumbnailGeneratorForBlob(blob);
    if (!generator)
        return NoThumbnail();
    // The blob is moved only now, after the registry lookup that also needs it.
    return generator->GenerateThumbnail(std::move(blob), thumbnailSize);
}

} // namespace Lumivast::MediaViewer::Core::Services::ThumbnailProvider
