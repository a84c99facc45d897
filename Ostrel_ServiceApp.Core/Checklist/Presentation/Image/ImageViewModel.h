#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"

#include <QByteArray>
#include <QImage>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image {

//! One stored picture as the screens show it: its blob row, the stream it was read from, and the
//! decoded picture. The bytes are read once, by `Create`; the picture is served from them.
class ImageViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QImage ImageSource READ ImageSource NOTIFY ImageSourceChanged)
    Q_PROPERTY(QUrl ImageUrl READ ImageUrl CONSTANT)

public:
    using BlobPtr = std::shared_ptr<Lumivast::EntityModel::Synchronization::Models::Database::Blob::Blob>;
    using StreamPtr = std::shared_ptr<QIODevice>;

    //! The image provider's name under which QML reaches the pictures: "image://checklistimages/<id>".
    static constexpr const char* ProviderName = "checklistimages";

    explicit ImageViewModel(QObject* parent = nullptr);
    ~ImageViewModel() override;

    //! A picture of `blob` whose bytes are read from `stream` (from its current position to its
    //! end); the stream is kept and not read again.
    [[nodiscard]] static std::shared_ptr<ImageViewModel> Create(BlobPtr blob, StreamPtr stream);
    //! The bytes from the stream's current position to its end, read in blocks of 16384 bytes.
    [[nodiscard]] static QByteArray ReadStreamAsByteArray(QIODevice& input);

    [[nodiscard]] const BlobPtr& Blob() const noexcept { return _blob; }
    [[nodiscard]] const StreamPtr& Stream() const noexcept { return _stream; }
    [[nodiscard]] const QByteArray& Bytes() const noexcept { return _bytes; }
    [[nodiscard]] QImage ImageSource() const { return _imageSource; }
    //! Where QML loads the picture from; every object has its own id, so a reloaded photo never
    //! shows a picture cached for an earlier object.
    [[nodiscard]] QUrl ImageUrl() const;
    //! The picture of the living object with that id (the last part of `ImageUrl`), or a null
    //! image; any thread may ask.
    [[nodiscard]] static QImage FindImageSource(const QString& id);

signals:
    void ImageSourceChanged();

private:
    BlobPtr _blob;
    StreamPtr _stream;
    QByteArray _bytes;
    QImage _imageSource;
    QString _imageId;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image
