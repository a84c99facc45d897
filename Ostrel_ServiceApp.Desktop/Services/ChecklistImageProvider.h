#pragma once

#include <QQuickImageProvider>

namespace Ostrel_ServiceApp::Desktop::Services {

//! Serves "image://checklistimages/<id>": the picture of the living photo object with that id,
//! decoded once when the photo was read; nothing is read from storage here.
class ChecklistImageProvider final : public QQuickImageProvider
{
public:
    ChecklistImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
