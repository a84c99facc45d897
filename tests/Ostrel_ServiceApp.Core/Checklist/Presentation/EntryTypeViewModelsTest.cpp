/*
 * Exercises the view models behind the different entry kinds: layer, pressure, erosion, measured
 * value, spare part and photo. Signal counts show which setters notify, and property writes show
 * how loosely typed QML values become optional numbers or a choice from the offered list. The last
 * test follows picture bytes from a stream into a decoded image.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"

#include "tests/support/QtPrinting.h"

#include "tests/Ostrel_ServiceApp.Core/support/Notifications.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <functional>

using Ostrel_ServiceApp::Core::Tests::Notifications;
using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using Ostrel_ServiceApp::Core::Shared::Enums::PressureType;

// Rows work on shared objects, and some checks after the loop read the state the rows left behind,
// such as the medium and the measured text.
TEST(EntryTypeViewModelsTest, ValuesNotifyOnARealChangeAndIdsNever)
{
    Layer::LayerViewModel layer;
    Pressure::PressureViewModel pressure;
    Erosion::ErosionLabelViewModel line;
    Measurement::MeasurementValueViewModel value;
    Sparepart::SparepartViewModel row;
    const auto option = std::make_shared<Layer::LayerDropdownViewModel>();

    struct Case
    {
        const char* Name;
        std::function<int()> Run;
        int Expected;
    };
    // Expected counts real changes from the starting state. The layer value goes from none to 2.5,
    // stays at 2.5, then goes back to none: 2. Setting the medium to Air is silent because a new
    // pressure test starts with Air, so Water gives the 1. For the measured text, the null string
    // matches the initial state and the first empty one is a change, so null and empty count as
    // different values.
    const std::vector<Case> cases = {
        {"layer value set, again, cleared", [&] { return Notifications(layer, &Layer::LayerViewModel::ValueLeft1Changed, [&] { layer.SetValueLeft1(2.5); layer.SetValueLeft1(2.5); layer.SetValueLeft1(std::nullopt); }); }, 2},
        {"layer choice by identity", [&] { return Notifications(layer, &Layer::LayerViewModel::SelectedDropdownLeftChanged, [&] { layer.SetSelectedDropdownLeft(option); layer.SetSelectedDropdownLeft(option); }); }, 1},
        {"pressure medium", [&] { return Notifications(pressure, &Pressure::PressureViewModel::TypeChanged, [&] { pressure.SetType(PressureType::Air); pressure.SetType(PressureType::Water); }); }, 1},
        {"pressure value", [&] { return Notifications(pressure, &Pressure::PressureViewModel::ValueChanged, [&] { pressure.SetValue(2.5f); pressure.SetValue(2.5f); }); }, 1},
        {"erosion done", [&] { return Notifications(line, &Erosion::ErosionLabelViewModel::IsDoneChanged, [&] { line.SetIsDone(false); line.SetIsDone(true); }); }, 1},
        {"erosion label is plain", [&] { return Notifications(line, &Erosion::ErosionLabelViewModel::LabelChanged, [&] { line.SetLabel("Kante"); }); }, 0},
        {"measured text: none, empty, empty", [&] { return Notifications(value, &Measurement::MeasurementValueViewModel::ValueChanged, [&] { value.SetValue(QString()); value.SetValue(QStringLiteral("")); value.SetValue(QStringLiteral("")); }); }, 1},
        {"spare-part amount", [&] { return Notifications(row, &Sparepart::SparepartViewModel::AmountFSChanged, [&] { row.SetAmountFS(3); row.SetAmountFS(3); row.SetAmountFS(5); }); }, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Run(), c.Expected) << c.Name;

    // Equality alone cannot tell an empty QString from a null one, so both conditions are needed.
    EXPECT_TRUE(value.Value() == QStringLiteral("") && !value.Value().isNull());
    // The top list has no caption: the pane reads the empty text, not an unknown property.
    EXPECT_EQ(layer.property("LabelDropdownTop"), QVariant(QStringLiteral("")));
    EXPECT_EQ(pressure.Type(), PressureType::Water);
    const Pressure::PressureViewModel fresh;
    EXPECT_EQ(fresh.Type(), PressureType::Air);
    EXPECT_EQ(fresh.Value(), std::nullopt);
    EXPECT_FALSE(fresh.PressureDrop() || fresh.PressureLeak());
}

TEST(EntryTypeViewModelsTest, QmlWritesOptionalNumbersAndChoosesOnlyOfferedOptions)
{
    Pressure::PressureViewModel pressure;
    struct Case
    {
        QVariant Written;
        std::optional<std::int32_t> Time;
    };
    // Each write starts from the value the previous row left, so the empty variant clears the 7. A
    // numeric string is accepted, while a fraction, plain text and 1e12, which is beyond the
    // 32-bit maximum of 2147483647, give no value and are not rounded or cut off.
    const std::vector<Case> cases = {
        {QVariant(12), 12}, {QVariant(QStringLiteral("7")), 7}, {QVariant(), std::nullopt},
        {QVariant(1.5), std::nullopt}, {QVariant(QStringLiteral("abc")), std::nullopt}, {QVariant(1e12), std::nullopt},
    };
    for (const Case& c : cases) {
        pressure.setProperty("Time", c.Written);
        EXPECT_EQ(pressure.Time(), c.Time) << c.Written.toString().toStdString();
    }
    // QML numbers arrive as double and the member is a float. 2.5 is exact in both, so plain
    // equality works.
    pressure.setProperty("Value", QVariant(2.5));
    EXPECT_EQ(pressure.Value(), 2.5f);
    // An invalid variant is what QObject::property returns for an unknown name, unlike the layer
    // caption in the test above, which is a valid empty text.
    EXPECT_FALSE(pressure.property("Temperature").isValid());

    Layer::LayerViewModel layer;
    const auto left = std::make_shared<Layer::LayerDropdownViewModel>();
    // The option has to be in the offered list before it is chosen, because a raw pointer written
    // from QML is accepted only if it is found there.
    layer.DropdownLeft()->Add(left);
    layer.setProperty("SelectedDropdownLeft", QVariant::fromValue(left.get()));
    EXPECT_EQ(layer.SelectedDropdownLeft(), left);
    // Not in the offered list and living on the stack, so sharing ownership of it would be wrong.
    // Choosing it clears the earlier choice and does not keep it.
    Layer::LayerDropdownViewModel stranger;
    layer.setProperty("SelectedDropdownLeft", QVariant::fromValue(&stranger));
    EXPECT_EQ(layer.SelectedDropdownLeft(), nullptr);
}

TEST(EntryTypeViewModelsTest, APictureIsReadOnceFromTheStreamsPosition)
{
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Four bytes in front of the picture, matching the seek to 4 further down. Reading from the
    // start would put them into Bytes().
    QByteArray bytes = QByteArrayLiteral("skip");
    QBuffer writer(&bytes);
    // Append keeps the prefix; opening with plain WriteOnly would truncate the array first.
    writer.open(QIODevice::Append);
    red.save(&writer, "PNG");
    writer.close();

    auto stream = std::make_shared<QBuffer>();
    stream->setData(bytes);
    stream->open(QIODevice::ReadOnly);
    stream->seek(4);
    const auto blob = std::make_shared<Image::ImageViewModel::BlobPtr::element_type>();
    const auto image = Image::ImageViewModel::Create(blob, stream);
    EXPECT_EQ(image->Blob(), blob);
    EXPECT_EQ(image->Stream(), stream);
    EXPECT_EQ(image->Bytes(), bytes.mid(4));
    EXPECT_EQ(image->ImageSource().size(), QSize(3, 2));
    EXPECT_TRUE(stream->atEnd());

    // More than one block of 16384 bytes.
    QByteArray large(40000, 'x');
    // 40000 bytes take two full blocks and a last one of 7232, so both the joining of blocks and
    // the short final read are covered.
    QBuffer input(&large);
    input.open(QIODevice::ReadOnly);
    EXPECT_EQ(Image::ImageViewModel::ReadStreamAsByteArray(input), large);
}
