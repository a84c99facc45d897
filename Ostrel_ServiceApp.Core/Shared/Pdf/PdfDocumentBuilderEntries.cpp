// The entry pages: the common frame (headline, status, description) and the content of the
// normal, erosion, pressure and layer entries.

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfDocumentBuilder.h"

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfLayoutConstants.h"

#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"

#include <algorithm>
#include <array>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

using namespace PdfLayoutConstants;
using Localization::TextResource;
using Snapshot::EntrySnapshot;
using Snapshot::LayerSnapshot;
using Snapshot::PdfEntryType;

// Lays out one entry on a page of its own; without a result it adds no page, so the page count
// leaves the entry out. The frame is drawn first because the description's height decides where
// the content starts.
void PdfDocumentBuilder::GeneratePageForChecklistEntry(const EntrySnapshot& entry)
{
    if (!entry.Result)
        return;
    AddPage();
    const QSizeF headline = DrawHeadline(0, HEADLINE_POS_Y, entry.Name);
    // The disc follows the measured headline; with a blank name it stands at DEFAULT_MARGIN.
    DrawChecklistStatus(headline.width() + DEFAULT_MARGIN, HEADLINE_POS_Y, entry.Result->Status);
    const QSizeF description = DrawText(0, ENTRY_TEXT_POS_Y, entry.Text, false);
    // The content's fixed heights leave room for one line of description; a longer one pushes
    // the content down by its further lines, so the gap between the two stays as it is.
    const qreal oneLine = _metrics.MeasureText(QStringLiteral("0"), PdfFontRole::Text, 0).height();
    const qreal shift = std::max<qreal>(0, description.height() - oneLine);
    switch (entry.Type) {
    case PdfEntryType::Erosion:
        GenerateContentForErosionChecklist(entry, shift);
        break;
    case PdfEntryType::Spareparts:
        GenerateContentForSparepartChecklist(entry, shift);
        break;
    // Both kinds of measurement share one table layout.
    case PdfEntryType::Hardness:
    case PdfEntryType::BoardThickness:
        GenerateContentForMeasurementChecklist(entry, shift);
        break;
    case PdfEntryType::Layer:
        GenerateContentForLayerChecklist(entry, shift);
        break;
    case PdfEntryType::Pressure:
        GenerateContentForPressureChecklist(entry, shift);
        break;
    default:
        GenerateContentForNormalChecklist(entry, shift);
        break;
    }
}

// Result text first, photos below it. With blank text the height is 0 and the photos move up to
// DEFAULT_MARGIN below the start.
void PdfDocumentBuilder::GenerateContentForNormalChecklist(const EntrySnapshot& entry, qreal shift)
{
    // The content methods are public and can be called without the frame method, hence the
    // repeated check.
    if (!entry.Result)
        return;
    const qreal y = RESULT_TEXT_POS_Y + shift;
    const QSizeF text = DrawText(0, y, entry.Result->Text, false);
    DrawImagesInGrid(0, y + text.height() + DEFAULT_MARGIN, entry.Result->Images, PHOTO_GRID_COLUMNS);
}

// One row per label with its switch to the right of the text, then result text and photos. `y`
// carries the position on, so the number of labels decides where the text begins.
void PdfDocumentBuilder::GenerateContentForErosionChecklist(const EntrySnapshot& entry, qreal shift)
{
    if (!entry.Result)
        return;
    qreal y = CONTENT_POS_Y + shift;
    for (const auto& label : entry.Result->ErosionLabels) {
        const QSizeF size = DrawText(0, y, label.Label, false);
        DrawErosionLabelResult(size.width() + DEFAULT_MARGIN, y, label.IsDone);
        y += size.height() + DEFAULT_MARGIN;
    }
    const QSizeF text = DrawText(0, y, entry.Result->Text, false);
    DrawImagesInGrid(0, y + text.height() + DEFAULT_MARGIN, entry.Result->Images, PHOTO_GRID_COLUMNS);
}

// Without pressure data the page keeps just its headline, status and description.
void PdfDocumentBuilder::GenerateContentForPressureChecklist(const EntrySnapshot& entry, qreal shift)
{
    if (!entry.Result || !entry.Result->Pressure)
        return;
    const auto& pressure = *entry.Result->Pressure;
    qreal y = CONTENT_POS_Y + shift;

    // Medium: "Luft" and "Wasser", each followed by its check box one point above the text.
    const QSizeF medium = DrawText(0, y, TextResource::PressureMedium(), true);
    const qreal airX = medium.width() + DEFAULT_MARGIN;
    const QSizeF air = DrawText(airX, y, TextResource::PressureMediumAir(), false);
    const qreal airEnd = airX + air.width();
    const QSizeF airBox = DrawCheckbox(airEnd + 5, y - 1, !pressure.IsWater);
    // The box starts 5 points after the text, which is not counted here. With airEnd = 100 and a
    // box 16 wide, the box covers 105 to 121 and the next text starts at 116 + DEFAULT_MARGIN, so
    // the visible gap is DEFAULT_MARGIN less 5.
    const qreal waterX = airEnd + airBox.width() + DEFAULT_MARGIN;
    const QSizeF water = DrawText(waterX, y, TextResource::PressureMediumWater(), false);
    // Both boxes are derived from IsWater, so exactly one of the two is ticked.
    const QSizeF waterBox = DrawCheckbox(waterX + water.width() + 5, y - 1, pressure.IsWater);
    y += waterBox.height() + DEFAULT_MARGIN;

    // Pressure, time and temperature: label, value, unit.
    const std::array<std::array<QString, 3>, 3> values = {{
        {TextResource::PressurePressure(), FormatNumber(pressure.Value), TextResource::PressurePressureUnit()},
        {TextResource::PressureTime(), FormatNumber(pressure.Time), TextResource::PressureTimeUnit()},
        {TextResource::PressureTemperature(), FormatNumber(pressure.Temperature),
         TextResource::PressureTemperatureUnit()},
    }};
    for (const auto& [label, value, unit] : values) {
        const QSizeF labelSize = DrawText(0, y, label, true);
        const qreal valueX = labelSize.width() + DEFAULT_MARGIN;
        const QSizeF valueSize = DrawText(valueX, y, value, false);
        const QSizeF unitSize = DrawText(valueX + valueSize.width() + DEFAULT_MARGIN, y, unit, false);
        // The unit's height sets the step, because a blank value measures 0 and would not hold the
        // row open.
        y += unitSize.height() + DEFAULT_MARGIN;
    }

    const QSizeF heading = DrawText(0, y, TextResource::PressureResult(), true);
    y += heading.height() + DEFAULT_MARGIN;

    const QSizeF drop = DrawText(0, y, TextResource::PressureDrop(), false);
    // The box's x depends on its own label's width, so this box and the one for the leak need not
    // line up.
    const QSizeF dropBox = DrawCheckbox(drop.width() + 25, y - 1, pressure.PressureDrop);
    y += dropBox.height() + DEFAULT_MARGIN;

    const QSizeF leak = DrawText(0, y, TextResource::PressureLeak(), false);
    DrawCheckbox(leak.width() + 25, y - 1, pressure.PressureLeak);
}

// Up to two columns of layer values with the entry's picture below. Without layer data nothing is
// added to the page's frame.
void PdfDocumentBuilder::GenerateContentForLayerChecklist(const EntrySnapshot& entry, qreal shift)
{
    if (!entry.Result || !entry.Result->Layer)
        return;
    const LayerSnapshot& layer = *entry.Result->Layer;
    // Half of the drawing area: 100 stands for the left and right margins of 50, so the right
    // column starts at 247.5 in an area 495 wide.
    const qreal rightX = (PAGE_WIDTH - 100) * 0.5;
    const qreal top = CONTENT_POS_Y + shift;
    qreal y = top;

    // One column: the dropdown's label and choice, then three label/value pairs, each text
    // directly below the previous one and a gap after each pair; returns the y after the last gap.
    const auto column = [this, top](qreal x, const QString& dropdownLabel, const QString& choice,
                                    const std::array<QString, 3>& labels,
                                    const std::array<std::optional<double>, 3>& numbers) {
        // Each call starts again at `top`, which puts both columns at the same height.
        qreal cursor = top;
        cursor += DrawText(x, cursor, dropdownLabel, true).height();
        cursor += DrawText(x, cursor, choice, false).height() + DEFAULT_MARGIN;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            cursor += DrawText(x, cursor, labels[i], true).height();
            // An absent number formats to empty text with height 0, so the pair shrinks to its
            // label and the gap.
            cursor += DrawText(x, cursor, FormatNumber(numbers[i]), false).height() + DEFAULT_MARGIN;
        }
        return cursor;
    };

    // Without a choice on the left neither column is drawn, and `y` stays at `top` for the
    // picture.
    if (layer.SelectedDropdownLeft) {
        y = column(0, layer.LabelDropdownLeft, layer.SelectedDropdownLeft->Label, layer.LabelInputLeft,
                   layer.ValueLeft);
        // The right column needs both the left choice's HasRightSide and a choice of its own; a
        // right choice alone is not printed.
        if (layer.SelectedDropdownLeft->HasRightSide && layer.SelectedDropdownRight)
            y = column(rightX, layer.LabelDropdownRight, layer.SelectedDropdownRight->Label, layer.LabelInputRight,
                       layer.ValueRight);
    }
    // The picture belongs to the entry, not to its result. DrawImage moves it to a new page when
    // too little height is left below `y`.
    if (entry.Image)
        DrawImage(0, y, *entry.Image);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
