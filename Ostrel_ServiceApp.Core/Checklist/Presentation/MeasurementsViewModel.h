/*
 * Holds one series as a list of value objects, together with the result it belongs to and a weak
 * link to its checklist. C++ callers get shared pointers, while the QML properties hand out raw
 * pointers to the same objects, so the lifetime stays with the C++ owners.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QObject>
#include <QUuid>

#include <memory>

// The code moc generates for the `Checklist` property needs the full type; this header itself gets
// by with the forward declaration.
Q_MOC_INCLUDE("Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h")

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

class ChecklistViewModel;

//! One measurement series: the values of one entry's result, one per position in position order.
//! `Checklist` (whose name heads the series' column) is a plain back reference that does not keep
//! the checklist alive.
class MeasurementsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistViewModel* Checklist READ ChecklistObject CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* Values READ ValuesModel NOTIFY ValuesChanged)

public:
    using ValueList = Shared::ViewModels::ObjectListModel<Measurement::MeasurementValueViewModel>;
    using ValueListPtr = std::shared_ptr<ValueList>;

    explicit MeasurementsViewModel(QObject* parent = nullptr) : QObject(parent) { Shared::ViewModels::KeepCppOwnership(this); }

    // The comparison finds its editable column by this id, so it must equal the id held by the
    // entry's MeasurementViewModel.
    [[nodiscard]] QUuid ChecklistResultId() const { return _checklistResultId; }
    void SetChecklistResultId(const QUuid& value) { _checklistResultId = value; }
    // Null once the checklist is gone; otherwise the returned pointer keeps it alive for as long
    // as the caller holds it.
    [[nodiscard]] std::shared_ptr<ChecklistViewModel> Checklist() const { return _checklist.lock(); }
    void SetChecklist(const std::shared_ptr<ChecklistViewModel>& value) { _checklist = value; }

    [[nodiscard]] const ValueListPtr& Values() const { return _values; }
    void SetValues(ValueListPtr value) { Shared::ViewModels::SetIfChanged(this, _values, std::move(value), &MeasurementsViewModel::ValuesChanged); }

signals:
    void ValuesChanged();

private:
    // The locked pointer ends with this expression, so the raw pointer is valid only while someone
    // else owns the checklist.
    [[nodiscard]] ChecklistViewModel* ChecklistObject() const { return _checklist.lock().get(); }
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* ValuesModel() const { return _values.get(); }

    QUuid _checklistResultId;
    std::weak_ptr<ChecklistViewModel> _checklist;
    // Starts as an empty list, not null, so there is a model to read before SetValues is called.
    ValueListPtr _values = std::make_shared<ValueList>();
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
