#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/OptionalVariant.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SerialSaver.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {

//! One position of one measurement series: the position (from 1) and the value as typed, a free
//! text that is null while nothing was measured. The ids are plain.
class MeasurementValueViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant Index READ IndexVariant NOTIFY IndexChanged)
    Q_PROPERTY(QString Value READ Value WRITE SetValue NOTIFY ValueChanged)

public:
    explicit MeasurementValueViewModel(QObject* parent = nullptr);

    [[nodiscard]] QUuid Id() const { return _id; }
    void SetId(const QUuid& value) { _id = value; }
    [[nodiscard]] QUuid ChecklistResultId() const { return _checklistResultId; }
    void SetChecklistResultId(const QUuid& value) { _checklistResultId = value; }

    //! The provider that stores the value; the provider sets itself when it builds the series.
    void SetChecklistProvider(std::weak_ptr<Shared::Services::IChecklistProvider> value) { _checklistProvider = std::move(value); }

    //! Stores the value through the provider and keeps the stored record's id. Nothing is stored
    //! while the result is unsaved or neither position nor value is set; an empty text is stored.
    //! Saves of one value run in turn, so a second save reuses the id the first one created.
    [[nodiscard]] QCoro::Task<> CreateMeasurement();

    [[nodiscard]] std::optional<std::int32_t> Index() const { return _index; }
    void SetIndex(std::optional<std::int32_t> value)
    {
        Shared::ViewModels::SetIfChanged(this, _index, value, &MeasurementValueViewModel::IndexChanged);
    }
    [[nodiscard]] QString Value() const { return _value; }
    //! A null text and the empty text are different values.
    void SetValue(const QString& value)
    {
        if (_value.isNull() == value.isNull() && _value == value)
            return;
        _value = value;
        Q_EMIT ValueChanged();
    }

signals:
    void IndexChanged();
    void ValueChanged();
    //! A save of this view model failed: once per failed round of saves, whoever waited for it.
    void saveFailed(const QString& message);

private:
    [[nodiscard]] QVariant IndexVariant() const { return Shared::ViewModels::ToVariant(_index); }

    QUuid _id;
    QUuid _checklistResultId;
    std::optional<std::int32_t> _index;
    QString _value;
    std::weak_ptr<Shared::Services::IChecklistProvider> _checklistProvider;
    Shared::ViewModels::SerialSaver* _saver;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement
