/*
 * Builds the sample snapshots that PDF tests start from: an encoded picture, a mould and a
 * checklist entry. Each call returns a new value, so a test can change its copy without affecting
 * others.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/ChecklistSnapshot.h"
#include "Ostrel_ServiceApp.Core/Shared/Pdf/Snapshot/MouldSnapshot.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace Ostrel_ServiceApp::Testing {

namespace PdfSnap = Core::Shared::Pdf::Snapshot;

//! An encoded picture of the given pixel size (JPEG, or PNG when asked).
inline PdfSnap::PhotoSnapshot Photo(int width, int height, const char* format = "JPG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x80, 0xC0));
    // Every seventh row gets a colour gradient over the flat fill, so the encoder has some detail
    // to store.
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / width, 0x20, (y * 255) / height));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return PdfSnap::PhotoSnapshot{bytes, {}};
}

inline PdfSnap::MouldSnapshot Mould()
{
    PdfSnap::MouldSnapshot mould;
    mould.Id = QUuid::fromString(QStringLiteral("6f1c2d3e-4a5b-4c6d-8e7f-901234567890"));
    mould.Name = QStringLiteral("Form Müller 12");
    mould.OstrelId = QStringLiteral("OS-4711");
    mould.Material = QStringLiteral("Gips");
    mould.MaterialChargeNr = QStringLiteral("CH-22");
    mould.Order = QStringLiteral("A-1/3");
    mould.OstrelDrawingNr = QStringLiteral("Z-99");
    // Day, month, minute and second are single digits, so a format with leading zeros reads
    // differently from one without.
    mould.ManufacturingDate = QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9));
    return mould;
}

inline PdfSnap::EntrySnapshot Entry(PdfSnap::PdfEntryType type, PdfSnap::PdfEntryStatus status,
                                    const QString& name = QStringLiteral("Prüfung"))
{
    PdfSnap::EntrySnapshot entry;
    entry.Name = name;
    entry.Text = QStringLiteral("Beschreibung");
    entry.Type = type;
    // The result must exist before its status can be set, and tests dereference it without
    // checking.
    entry.Result = PdfSnap::ResultSnapshot{};
    entry.Result->Status = status;
    return entry;
}

} // namespace Ostrel_ServiceApp::Testing
