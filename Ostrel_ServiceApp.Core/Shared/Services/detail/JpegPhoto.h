#pragma once

#include <QByteArray>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services::detail {

//! Makes the bytes of a picked photo the JPEG that its "image/jpeg" label promises.
class JpegPhoto
{
public:
    JpegPhoto() = delete;

    //! The quality of a re-encoded photo (0 to 100): photos of mould surfaces must keep their
    //! detail, and a JPEG of that quality is still a fraction of a lossless picture.
    static constexpr int Quality = 90;

    //! A JPEG as it is (its own quality and metadata kept); any other image that Qt can read,
    //! turned upright and re-encoded as JPEG, transparent parts on white; none for bytes that
    //! are no image. InvalidOperationException when an image that was read cannot be
    //! encoded. Blocking: decoding and encoding take a while for a camera's photo.
    [[nodiscard]] static std::optional<QByteArray> FromPicked(const QByteArray& bytes);
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::detail
