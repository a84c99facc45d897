#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <memory>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {

//! One row of the measurement comparison: the values of up to six series at one position. The
//! row holds the series' own value objects, so an edit through the row changes the series.
class MeasurementComparisonViewModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxSeries = 6;
    using ValuePtr = std::shared_ptr<MeasurementValueViewModel>;

    explicit MeasurementComparisonViewModel(QObject* parent = nullptr) : QObject(parent) { Shared::ViewModels::KeepCppOwnership(this); }

    [[nodiscard]] std::int32_t Index() const { return _index; }
    void SetIndex(std::int32_t value) { _index = value; }

    [[nodiscard]] const ValuePtr& Value0() const { return _values[0]; }
    [[nodiscard]] const ValuePtr& Value1() const { return _values[1]; }
    [[nodiscard]] const ValuePtr& Value2() const { return _values[2]; }
    [[nodiscard]] const ValuePtr& Value3() const { return _values[3]; }
    [[nodiscard]] const ValuePtr& Value4() const { return _values[4]; }
    [[nodiscard]] const ValuePtr& Value5() const { return _values[5]; }
    void SetValue0(ValuePtr value) { SetValue(0, std::move(value)); }
    void SetValue1(ValuePtr value) { SetValue(1, std::move(value)); }
    void SetValue2(ValuePtr value) { SetValue(2, std::move(value)); }
    void SetValue3(ValuePtr value) { SetValue(3, std::move(value)); }
    void SetValue4(ValuePtr value) { SetValue(4, std::move(value)); }
    void SetValue5(ValuePtr value) { SetValue(5, std::move(value)); }

    //! The value of series `index` (0 to 5) at this position, or null where that series has none.
    //! ArgumentException "Index muss zwischen 0 und 5 liegen!" outside 0 to 5.
    [[nodiscard]] ValuePtr GetValueByIndex(int index) const;
    //! Sets the value of series `index`; the same range rule as GetValueByIndex.
    void SetValue(int index, ValuePtr value);

signals:
    void Value0Changed();
    void Value1Changed();
    void Value2Changed();
    void Value3Changed();
    void Value4Changed();
    void Value5Changed();

private:
    std::int32_t _index = 0;
    std::array<ValuePtr, MaxSeries> _values;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement
