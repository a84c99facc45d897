/*
 * Holds the top-level media type names as shared constants, one object each per program however
 * many source files include the header.
 */
#pragma once

#include <QString>

namespace Lumivast::MediaViewer::Core::Utils {

//! The registered top-level media types.
class CommonToptype
{
public:
    CommonToptype() = delete;

    // Lower case matters: `Mimetype` compares case-sensitively, so a top type of "Image" does not
    // equal this "image".
    static inline const QString Application = QStringLiteral("application");
    static inline const QString Audio = QStringLiteral("audio");
    static inline const QString Image = QStringLiteral("image");
    static inline const QString Message = QStringLiteral("message");
    static inline const QString Model = QStringLiteral("model");
    static inline const QString Multipart = QStringLiteral("multipart");
    static inline const QString Text = QStringLiteral("text");
    static inline const QString Video = QStringLiteral("video");
};

} // namespace Lumivast::MediaViewer::Core::Utils
