#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <memory>

namespace Ostrel_ServiceApp::Testing {

//! The JPEG bytes of a plain picture of that size and colour with a white ring, so a reviewer
//! sees how it is fitted.
inline QByteArray Jpeg(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 8));
    painter.drawEllipse(image.rect().adjusted(20, 20, -20, -20));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

//! Such a picture as an entry's reference picture.
inline std::shared_ptr<Core::Checklist::Presentation::Image::ImageViewModel> Picture(QSize size, QColor colour)
{
    auto stream = std::make_shared<QBuffer>();
    stream->setData(Jpeg(size, colour));
    stream->open(QIODevice::ReadOnly);
    return Core::Checklist::Presentation::Image::ImageViewModel::Create(nullptr, stream);
}

} // namespace Ostrel_ServiceApp::Testing
