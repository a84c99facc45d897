#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfFontRole.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/PhotoSnapshot.h"

#include <QRectF>
#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! One drawing step of a laid-out page, in page coordinates: a text in its measured rectangle, a
//! built-in image (`ResourceName`) or a photo in its rectangle, or a grid line from the
//! rectangle's top left to its bottom right corner.
struct PdfDrawOp
{
    enum class Kind { Text, Image, Line };

    Kind kind = Kind::Text;
    QRectF Rect;
    QString Text;
    PdfFontRole Font = PdfFontRole::Text;
    //! Text drawn on one line (headline, footer); otherwise broken within the rectangle's width.
    bool SingleLine = false;
    QString ResourceName;
    std::optional<Snapshot::PhotoSnapshot> Photo;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
