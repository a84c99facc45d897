#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Enums/ScreenEnums.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/OptionalVariant.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUuid>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services {
class IChecklistProvider;
}
namespace Ostrel_ServiceApp::Core::Shared::ViewModels {
class SerialSaver;
}

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Pressure {

//! The result of a pressure-test entry: medium, test pressure (bar), holding time (min),
//! temperature (°C) and the two findings, true being the good one. The ids are plain. Once the
//! checklist provider has built it, every change saves it through the provider.
class PressureViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::Enums::PressureType Type READ Type WRITE SetType NOTIFY TypeChanged)
    Q_PROPERTY(QVariant Value READ ValueVariant WRITE SetValueVariant NOTIFY ValueChanged)
    Q_PROPERTY(QVariant Time READ TimeVariant WRITE SetTimeVariant NOTIFY TimeChanged)
    Q_PROPERTY(QVariant Temperature READ TemperatureVariant WRITE SetTemperatureVariant NOTIFY TemperatureChanged)
    Q_PROPERTY(bool PressureDrop READ PressureDrop WRITE SetPressureDrop NOTIFY PressureDropChanged)
    Q_PROPERTY(bool PressureLeak READ PressureLeak WRITE SetPressureLeak NOTIFY PressureLeakChanged)

public:
    using PressureType = Shared::Enums::PressureType;

    explicit PressureViewModel(QObject* parent = nullptr);
    ~PressureViewModel() override;

    //! Saves through the provider: nothing while `ChecklistResultId` is empty; otherwise the
    //! provider creates or updates the record and its id is kept in `Id`. Saves of this view
    //! model run one after the other.
    [[nodiscard]] QCoro::Task<> CreatePressureResult();
    //! Switches saving on every change on, through `provider`; called by the provider once it
    //! has filled the view model, so filling it saves nothing. A second call changes the provider.
    void EnableAutoSave(std::weak_ptr<Shared::Services::IChecklistProvider> provider);
    //! The medium a tap on either medium box gives: `Air` becomes `Water`, anything else `Air`.
    Q_INVOKABLE void FlipType() { SetType(_type == PressureType::Air ? PressureType::Water : PressureType::Air); }
    //! Completes once no save of this view model runs.
    [[nodiscard]] QCoro::Task<> WhenSaved();

    [[nodiscard]] QUuid Id() const { return _id; }
    void SetId(const QUuid& value) { _id = value; }
    [[nodiscard]] QUuid ChecklistResultId() const { return _checklistResultId; }
    void SetChecklistResultId(const QUuid& value) { _checklistResultId = value; }

    [[nodiscard]] PressureType Type() const { return _type; }
    //! A new medium also drops a stored medium that this application does not know.
    void SetType(PressureType value)
    {
        if (value != _type)
            _unknownMedium.clear();
        Shared::ViewModels::SetIfChanged(this, _type, value, &PressureViewModel::TypeChanged);
    }
    //! The stored medium's text when this application does not know it (the test is shown with
    //! `Type` air meanwhile); saves keep it until the technician chooses a medium. Null otherwise.
    [[nodiscard]] QString UnknownMedium() const { return _unknownMedium; }
    void SetUnknownMedium(const QString& value) { _unknownMedium = value; }
    [[nodiscard]] std::optional<float> Value() const { return _value; }
    void SetValue(std::optional<float> value) { Shared::ViewModels::SetIfChanged(this, _value, value, &PressureViewModel::ValueChanged); }
    [[nodiscard]] std::optional<std::int32_t> Time() const { return _time; }
    void SetTime(std::optional<std::int32_t> value) { Shared::ViewModels::SetIfChanged(this, _time, value, &PressureViewModel::TimeChanged); }
    [[nodiscard]] std::optional<std::int32_t> Temperature() const { return _temperature; }
    void SetTemperature(std::optional<std::int32_t> value)
    {
        Shared::ViewModels::SetIfChanged(this, _temperature, value, &PressureViewModel::TemperatureChanged);
    }
    [[nodiscard]] bool PressureDrop() const { return _pressureDrop; }
    void SetPressureDrop(bool value) { Shared::ViewModels::SetIfChanged(this, _pressureDrop, value, &PressureViewModel::PressureDropChanged); }
    [[nodiscard]] bool PressureLeak() const { return _pressureLeak; }
    void SetPressureLeak(bool value) { Shared::ViewModels::SetIfChanged(this, _pressureLeak, value, &PressureViewModel::PressureLeakChanged); }

signals:
    void TypeChanged();
    void ValueChanged();
    void TimeChanged();
    void TemperatureChanged();
    void PressureDropChanged();
    void PressureLeakChanged();
    //! A save of this view model failed: once per failed round of saves, whoever waited for it.
    void saveFailed(const QString& message);

private:
    [[nodiscard]] QVariant ValueVariant() const { return Shared::ViewModels::ToVariant(_value); }
    void SetValueVariant(const QVariant& value) { SetValue(Shared::ViewModels::FromVariant<float>(value)); }
    [[nodiscard]] QVariant TimeVariant() const { return Shared::ViewModels::ToVariant(_time); }
    void SetTimeVariant(const QVariant& value) { SetTime(Shared::ViewModels::FromVariant<std::int32_t>(value)); }
    [[nodiscard]] QVariant TemperatureVariant() const { return Shared::ViewModels::ToVariant(_temperature); }
    void SetTemperatureVariant(const QVariant& value) { SetTemperature(Shared::ViewModels::FromVariant<std::int32_t>(value)); }

    void SaveOnChange();

    std::weak_ptr<Shared::Services::IChecklistProvider> _provider;
    Shared::ViewModels::SerialSaver* _saver;
    bool _autoSave = false;
    QUuid _id;
    QUuid _checklistResultId;
    PressureType _type = PressureType::Air;
    QString _unknownMedium;
    std::optional<float> _value;
    std::optional<std::int32_t> _time;
    std::optional<std::int32_t> _temperature;
    bool _pressureDrop = false;
    bool _pressureLeak = false;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Pressure
