#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The device's way of taking a new photo: a camera where there is one, a picker of JPEG files
//! on the desktop. Used on the UI thread.
class IMediaPicker
{
public:
    virtual ~IMediaPicker() = default;

    //! The full path of the new photo's file, or none when the user cancelled. A failure of the
    //! device throws.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> CapturePhotoAsync() = 0;

protected:
    IMediaPicker() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
