/*
 * Gives access by number to the value objects that one comparison row shares with its series.
 * Reads and writes pass the same range check before the array is touched, and a write that changes
 * a slot then emits the signal of that slot alone.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementComparisonViewModel.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {

namespace {

void CheckIndex(int index)
{
    if (index < 0 || index >= MeasurementComparisonViewModel::MaxSeries)
        throw Lumivast::Common::System::ArgumentException(QStringLiteral("Index muss zwischen 0 und 5 liegen!"));
}

} // namespace

MeasurementComparisonViewModel::ValuePtr MeasurementComparisonViewModel::GetValueByIndex(int index) const
{
    CheckIndex(index);
    return _values[std::size_t(index)];
}

void MeasurementComparisonViewModel::SetValue(int index, ValuePtr value)
{
    CheckIndex(index);
    ValuePtr& slot = _values[std::size_t(index)];
    // Compares the pointers, not the texts: another object with an equal text still replaces the
    // slot and notifies.
    if (slot == value)
        return;
    slot = std::move(value);
    using Changed = void (MeasurementComparisonViewModel::*)();
    // The order must follow the slot numbers: index 2 has to pick Value2Changed.
    static constexpr std::array<Changed, MaxSeries> changed = {
        &MeasurementComparisonViewModel::Value0Changed, &MeasurementComparisonViewModel::Value1Changed,
        &MeasurementComparisonViewModel::Value2Changed, &MeasurementComparisonViewModel::Value3Changed,
        &MeasurementComparisonViewModel::Value4Changed, &MeasurementComparisonViewModel::Value5Changed};
    (this->*changed[std::size_t(index)])();
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement
