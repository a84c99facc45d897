#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/PhotoSnapshot.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! Reading the report's pictures: the built-in images by resource name, photos from their bytes
//! or file. Every failure throws, so a picture that cannot be read ends the document.
//! Thread-safe.
class PdfImages
{
public:
    PdfImages() = delete;

    static constexpr const char* Logo = "Ostrel_ServiceApp.UWP.Assets.logo_res.png";
    static constexpr const char* ChecklistFinished = "Ostrel_ServiceApp.UWP.Assets.checklist_finished_res.png";
    static constexpr const char* ChecklistSkipped = "Ostrel_ServiceApp.UWP.Assets.checklist_skipped_res.png";
    static constexpr const char* ChecklistNone = "Ostrel_ServiceApp.UWP.Assets.checklist_none_res.png";
    static constexpr const char* CheckboxTrue = "Ostrel_ServiceApp.UWP.Assets.checkbox_true_res.png";
    static constexpr const char* CheckboxFalse = "Ostrel_ServiceApp.UWP.Assets.checkbox_false_res.png";
    static constexpr const char* ErosionTrue = "Ostrel_ServiceApp.UWP.Assets.erosion_true_res.png";
    static constexpr const char* ErosionFalse = "Ostrel_ServiceApp.UWP.Assets.erosion_false_res.png";

    //! The built-in image of that name, decoded (":/" + name in the Qt resources).
    [[nodiscard]] static QImage GetResourceImage(const QString& name);
    //! The pixel size of a built-in image, read from its header.
    [[nodiscard]] static QSize ResourceImageSize(const QString& name);
    //! The pixel size of a photo, read from its header (with the orientation of its EXIF tag).
    [[nodiscard]] static QSize PhotoSize(const Snapshot::PhotoSnapshot& photo);
    //! The photo decoded at no more pixels than `maxPixels` needs (keeping its aspect ratio).
    [[nodiscard]] static QImage DecodePhoto(const Snapshot::PhotoSnapshot& photo, QSize maxPixels);
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
