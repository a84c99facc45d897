#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IMediaPicker.h"

#include <QPointer>
#include <QQmlEngine>
#include <QWindow>

namespace Ostrel_ServiceApp::Desktop::Services {

//! The desktop's stand-in for the camera, which it has not: a file dialog of JPEG pictures (the
//! photos are stored as "image/jpeg") over the window. Cancelling answers none.
class FileDialogMediaPicker final : public Core::Shared::Services::IMediaPicker
{
public:
    FileDialogMediaPicker(QQmlEngine* engine, QWindow* window);

    QCoro::Task<std::optional<QString>> CapturePhotoAsync() override;

private:
    QPointer<QQmlEngine> _engine;
    QPointer<QWindow> _window;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
