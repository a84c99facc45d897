#pragma once

#include "Lumivast.MediaViewer.Core/Models/IItemAttachment.h"
#include "Lumivast.MediaViewer.Core/Services/Viewer/IViewer.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace Lumivast::MediaViewer::Core::Extensions {

//! A viewer's operations on an attachment: those on its blob (a missing one for a missing
//! attachment).
class IViewerExtensions
{
public:
    IViewerExtensions() = delete;

    [[nodiscard]] static QCoro::Task<std::optional<Thumbnail>>
    GenerateThumbnail(Services::Viewer::IViewer& viewer, const std::shared_ptr<Models::IItemAttachment>& attachment,
                      Models::Size size);
    //! Shows the attachment's blob under its name; with no viewer nothing is shown and the task
    //! is complete at once.
    [[nodiscard]] static QCoro::Task<void> ShowItemAttachment(const std::shared_ptr<Services::Viewer::IViewer>& viewer,
                                                              const std::shared_ptr<Models::IItemAttachment>& attachment);
};

} // namespace Lumivast::MediaViewer::Core::Extensions
