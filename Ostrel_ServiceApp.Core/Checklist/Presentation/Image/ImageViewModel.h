#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"

#include <QByteArray>
#include <QImage>
#include <QIODevice>
#include <QObject>

#include <memory>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image {

//! One stored picture as the screens show it: its blob row, the stream it was read from, and the
//! decoded picture. The bytes are read once, by `Create`; the picture is served from them.
class ImageViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QImage ImageSource READ ImageSource NOTIFY ImageSourceChanged)

public:
    using BlobPtr = std::shared_ptr<Lumivast::EntityModel::Synchronization::Models::Database::Blob::Blob>;
    using StreamPtr = std::shared_ptr<QIODevice>;

    explicit ImageViewModel(QObject* parent = nullptr);

    //! A picture of `blob` whose bytes are read from `stream` (from its current position to its
    //! end); the stream is kept and not read again.
    [[nodiscard]] static std::shared_ptr<ImageViewModel> Create(BlobPtr blob, StreamPtr stream);
    //! The bytes from the stream's current position to its end, read in blocks of 16384 bytes.
    [[nodiscard]] static QByteArray ReadStreamAsByteArray(QIODevice& input);

    [[nodiscard]] const BlobPtr& Blob() const noexcept { return _blob; }
    [[nodiscard]] const StreamPtr& Stream() const noexcept { return _stream; }
    [[nodiscard]] const QByteArray& Bytes() const noexcept { return _bytes; }
    [[nodiscard]] QImage ImageSource() const { return _imageSource; }

signals:
    void ImageSourceChanged();

private:
    BlobPtr _blob;
    StreamPtr _stream;
    QByteArray _bytes;
    QImage _imageSource;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image
