#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/HardnessDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementComparisonModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementsViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/GridSortModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

//! The measurement part of a hardness or board-thickness entry's result: the hardness options
//! with the chosen one, and every series of the entry's type in the mould (shared, not copied,
//! between the entries of that type).
class MeasurementViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* Dropdown READ DropdownModel NOTIFY DropdownChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement::HardnessDropdownViewModel* SelectedDropdown
                   READ SelectedDropdownObject WRITE SetSelectedDropdownObject NOTIFY SelectedDropdownChanged)
    Q_PROPERTY(QString LabelDropdown READ LabelDropdown CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* Measurements READ MeasurementsModel NOTIFY MeasurementsChanged)
    Q_PROPERTY(QAbstractItemModel* Comparison READ ComparisonGrid CONSTANT)

public:
    using DropdownPtr = std::shared_ptr<Measurement::HardnessDropdownViewModel>;
    using DropdownList = Shared::ViewModels::ObjectListModel<Measurement::HardnessDropdownViewModel>;
    using DropdownListPtr = std::shared_ptr<DropdownList>;
    using SeriesList = Shared::ViewModels::ObjectListModel<MeasurementsViewModel>;
    using SeriesListPtr = std::shared_ptr<SeriesList>;

    explicit MeasurementViewModel(QObject* parent = nullptr);
    //! Saves every choice that is not none through the provider (when it is still there).
    explicit MeasurementViewModel(std::weak_ptr<Shared::Services::IChecklistProvider> checklistProvider, QObject* parent = nullptr);

    //! Stores the chosen value on the result through the provider; nothing while the result is
    //! not stored yet (the all-zero GUID) or no value is chosen.
    [[nodiscard]] QCoro::Task<> UpdateHardnessDropdownId();

    [[nodiscard]] QUuid ChecklistResultId() const { return _checklistResultId; }
    void SetChecklistResultId(const QUuid& value) { _checklistResultId = value; }
    [[nodiscard]] QString LabelDropdown() const { return _labelDropdown; }
    void SetLabelDropdown(const QString& value) { _labelDropdown = value; }

    [[nodiscard]] const DropdownListPtr& Dropdown() const { return _dropdown; }
    void SetDropdown(DropdownListPtr value) { Shared::ViewModels::SetIfChanged(this, _dropdown, std::move(value), &MeasurementViewModel::DropdownChanged); }
    [[nodiscard]] const DropdownPtr& SelectedDropdown() const { return _selectedDropdown; }
    void SetSelectedDropdown(DropdownPtr value)
    {
        Shared::ViewModels::SetIfChanged(this, _selectedDropdown, std::move(value), &MeasurementViewModel::SelectedDropdownChanged);
    }
    //! Sets the choice stored on the result when the mould is loaded, without storing it again.
    void SetStoredDropdown(DropdownPtr value)
    {
        _restoring = true;
        SetSelectedDropdown(std::move(value));
        _restoring = false;
    }
    [[nodiscard]] const SeriesListPtr& Measurements() const { return _measurements; }
    void SetMeasurements(SeriesListPtr value)
    {
        Shared::ViewModels::SetIfChanged(this, _measurements, std::move(value), &MeasurementViewModel::MeasurementsChanged);
    }

    //! Builds the comparison grid anew from the series, with this result's series as the
    //! editable one; the pane calls it whenever it shows the entry.
    Q_INVOKABLE void BuildComparison();
    //! The comparison table, made when first needed (an opening builds none for the panes never
    //! shown).
    [[nodiscard]] Measurement::MeasurementComparisonModel& ComparisonModel() const { return Comparison().Table; }
    //! The comparison as the grid shows it, sortable by column.
    [[nodiscard]] Shared::ViewModels::GridSortModel& ComparisonGridModel() const { return Comparison().Grid; }

signals:
    void DropdownChanged();
    void SelectedDropdownChanged();
    void MeasurementsChanged();
    //! A save of the hardness choice that nobody awaited failed.
    void saveFailed(const QString& message);

private:
    //! The choice's save started by a change of `SelectedDropdown`: its failure is reported
    //! through `saveFailed`, never thrown.
    [[nodiscard]] QCoro::Task<> StoreChoice();
    //! The comparison table and its sorted view.
    struct ComparisonView
    {
        ComparisonView() : Grid(&Table) {}

        Measurement::MeasurementComparisonModel Table;
        Shared::ViewModels::GridSortModel Grid;
    };

    [[nodiscard]] ComparisonView& Comparison() const
    {
        if (!_comparison)
            _comparison = std::make_unique<ComparisonView>();
        return *_comparison;
    }
    [[nodiscard]] QAbstractItemModel* ComparisonGrid() const { return &Comparison().Grid; }
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* DropdownModel() const { return _dropdown.get(); }
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* MeasurementsModel() const { return _measurements.get(); }
    [[nodiscard]] Measurement::HardnessDropdownViewModel* SelectedDropdownObject() const { return _selectedDropdown.get(); }
    //! A choice from QML is one of the options (or null); anything else chooses none.
    void SetSelectedDropdownObject(Measurement::HardnessDropdownViewModel* value)
    {
        SetSelectedDropdown(_dropdown ? _dropdown->ItemFor(value) : nullptr);
    }

    QUuid _checklistResultId;
    DropdownListPtr _dropdown = std::make_shared<DropdownList>();
    DropdownPtr _selectedDropdown;
    QString _labelDropdown = QStringLiteral("");
    SeriesListPtr _measurements = std::make_shared<SeriesList>();
    std::weak_ptr<Shared::Services::IChecklistProvider> _checklistProvider;
    bool _restoring = false;
    mutable std::unique_ptr<ComparisonView> _comparison;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
