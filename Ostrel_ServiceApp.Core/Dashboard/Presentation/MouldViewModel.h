/*
 * Holds the editable state of one mould and offers it in two forms: to C++ through accessors with
 * shared pointers and DateTime, and to QML through properties that use raw pointers and QDateTime
 * where those types differ. The private accessors translate between the two forms, so both routes
 * meet in the same fields and signals. A list of choices and the choice made from it are separate
 * fields filled from outside, and the list has to be present before QML can choose from it.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartListViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ServiceGroupWrapper.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"

#include "Lumivast.Common/System/DateTime.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

//! A mould as the dashboard screens show and edit it. One object travels through the mould
//! list, the detail pane, the information form and the checklist frame. `Id` (empty for a mould
//! never stored) and `SparepartListId` are plain; every other member notifies on a real change
//! (texts, dates and flags by value, choices and lists by identity).
class MouldViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid Id READ Id NOTIFY IdChanged)
    Q_PROPERTY(QString Name READ Name WRITE SetName NOTIFY NameChanged)
    Q_PROPERTY(QString OstrelId READ OstrelId WRITE SetOstrelId NOTIFY OstrelIdChanged)
    Q_PROPERTY(QString Material READ Material WRITE SetMaterial NOTIFY MaterialChanged)
    Q_PROPERTY(QString MaterialChargeNr READ MaterialChargeNr WRITE SetMaterialChargeNr NOTIFY MaterialChargeNrChanged)
    Q_PROPERTY(QString Order READ Order WRITE SetOrder NOTIFY OrderChanged)
    Q_PROPERTY(QString OstrelDrawingNr READ OstrelDrawingNr WRITE SetOstrelDrawingNr NOTIFY OstrelDrawingNrChanged)
    Q_PROPERTY(QDateTime ManufacturingDate READ ManufacturingDateValue WRITE SetManufacturingDateValue NOTIFY ManufacturingDateChanged)
    Q_PROPERTY(bool IsSet READ IsSet WRITE SetIsSet NOTIFY IsSetChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* AvailabelServiceGroups READ AvailabelServiceGroupsModel NOTIFY AvailabelServiceGroupsChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::Services::ServiceGroupWrapper* SelectedServiceGroup READ SelectedServiceGroupObject WRITE SetSelectedServiceGroupObject NOTIFY SelectedServiceGroupChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* SparepartLists READ SparepartListsModel NOTIFY SparepartListsChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart::SparepartListViewModel* SelectedSparepartList READ SelectedSparepartListObject WRITE SetSelectedSparepartListObject NOTIFY SelectedSparepartListChanged)

public:
    using DateTime = Lumivast::Common::System::DateTime;
    using ServiceGroupPtr = std::shared_ptr<Shared::Services::ServiceGroupWrapper>;
    using ServiceGroupList = Shared::ViewModels::ObjectListModel<Shared::Services::ServiceGroupWrapper>;
    using ServiceGroupListPtr = std::shared_ptr<ServiceGroupList>;
    using SparepartListPtr = std::shared_ptr<Checklist::Presentation::Sparepart::SparepartListViewModel>;
    using SparepartListList = Shared::ViewModels::ObjectListModel<Checklist::Presentation::Sparepart::SparepartListViewModel>;
    using SparepartListListPtr = std::shared_ptr<SparepartListList>;

    //! Empty texts, the smallest date, not stored, no choice lists and no choices.
    explicit MouldViewModel(QObject* parent = nullptr);
    ~MouldViewModel() override;

    //! A new mould, made today: as constructed, with the current local date and time as date of
    //! manufacture.
    [[nodiscard]] static std::shared_ptr<MouldViewModel> Create();

    [[nodiscard]] QUuid Id() const { return _id; }
    // Assigns without a signal, so a QML binding on Id keeps the value it last read; set the id
    // before the mould is shown if QML depends on it.
    void SetId(const QUuid& value) { _id = value; }
    // No value means that no list id is recorded; an optional that holds a null QUuid still counts
    // as having a value.
    [[nodiscard]] std::optional<QUuid> SparepartListId() const { return _sparepartListId; }
    // Independent of SelectedSparepartList: setting one leaves the other alone, so code that needs
    // them to agree has to set both.
    void SetSparepartListId(std::optional<QUuid> value) { _sparepartListId = value; }

    [[nodiscard]] QString Name() const { return _name; }
    void SetName(const QString& value);
    [[nodiscard]] QString OstrelId() const { return _ostrelId; }
    void SetOstrelId(const QString& value);
    [[nodiscard]] QString Material() const { return _material; }
    void SetMaterial(const QString& value);
    [[nodiscard]] QString MaterialChargeNr() const { return _materialChargeNr; }
    void SetMaterialChargeNr(const QString& value);
    [[nodiscard]] QString Order() const { return _order; }
    void SetOrder(const QString& value);
    [[nodiscard]] QString OstrelDrawingNr() const { return _ostrelDrawingNr; }
    void SetOstrelDrawingNr(const QString& value);
    [[nodiscard]] DateTime ManufacturingDate() const { return _manufacturingDate; }
    void SetManufacturingDate(const DateTime& value);
    [[nodiscard]] bool IsSet() const { return _isSet; }
    void SetIsSet(bool value);
    // The reference is to the field itself and shows whatever the next setter call stores; copy
    // the shared pointer to keep the present list across a setter call or a co_await.
    [[nodiscard]] const ServiceGroupListPtr& AvailabelServiceGroups() const { return _availabelServiceGroups; }
    void SetAvailabelServiceGroups(ServiceGroupListPtr value);
    [[nodiscard]] const ServiceGroupPtr& SelectedServiceGroup() const { return _selectedServiceGroup; }
    // Takes a group without consulting the offered list; the lookup among the offered groups
    // applies to choices from QML, which come in through SetSelectedServiceGroupObject.
    void SetSelectedServiceGroup(ServiceGroupPtr value);
    [[nodiscard]] const SparepartListListPtr& SparepartLists() const { return _sparepartLists; }
    // A new list object with the same entries counts as a change, whereas entries altered inside
    // the list already set do not pass through here and raise no SparepartListsChanged.
    void SetSparepartLists(SparepartListListPtr value);
    [[nodiscard]] const SparepartListPtr& SelectedSparepartList() const { return _selectedSparepartList; }
    void SetSelectedSparepartList(SparepartListPtr value);

signals:
    //! Never raised: the id is plain.
    void IdChanged();
    void NameChanged();
    void OstrelIdChanged();
    void MaterialChanged();
    void MaterialChargeNrChanged();
    void OrderChanged();
    void OstrelDrawingNrChanged();
    // Serves two views of one field: SetManufacturingDate raises it for a DateTime, and the
    // QDateTime property names it as its NOTIFY signal, so QML converts the date again after
    // either kind of edit.
    void ManufacturingDateChanged();
    void IsSetChanged();
    void AvailabelServiceGroupsChanged();
    void SelectedServiceGroupChanged();
    void SparepartListsChanged();
    void SelectedSparepartListChanged();

private:
    [[nodiscard]] QDateTime ManufacturingDateValue() const { return _manufacturingDate.ToQDateTime(); }
    // Goes through the public setter, so an edit from QML gets the same comparison and signal as
    // one from C++.
    void SetManufacturingDateValue(const QDateTime& value) { SetManufacturingDate(DateTime::FromQDateTime(value)); }
    // Lends the pointer without a share in ownership: the list lives only as long as this field or
    // another shared pointer holds it. Null while no list is set.
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* AvailabelServiceGroupsModel() const { return _availabelServiceGroups.get(); }
    [[nodiscard]] Shared::Services::ServiceGroupWrapper* SelectedServiceGroupObject() const { return _selectedServiceGroup.get(); }
    //! A choice from QML is one of the offered groups (or null); anything else chooses none.
    void SetSelectedServiceGroupObject(Shared::Services::ServiceGroupWrapper* value);
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* SparepartListsModel() const { return _sparepartLists.get(); }
    [[nodiscard]] Checklist::Presentation::Sparepart::SparepartListViewModel* SelectedSparepartListObject() const
    {
        return _selectedSparepartList.get();
    }
    //! A choice from QML is one of the offered lists (or null); anything else chooses none.
    void SetSelectedSparepartListObject(Checklist::Presentation::Sparepart::SparepartListViewModel* value);

    // Default-constructed and therefore the null QUuid until SetId stores another.
    QUuid _id;
    QString _name = QStringLiteral("");
    QString _ostrelId = QStringLiteral("");
    QString _material = QStringLiteral("");
    QString _materialChargeNr = QStringLiteral("");
    QString _order = QStringLiteral("");
    QString _ostrelDrawingNr = QStringLiteral("");
    // A mould made by the constructor alone keeps this value until a date is set; Create replaces
    // it with the current time.
    DateTime _manufacturingDate = DateTime::MinValue;
    // Stays false through Create; a successful IMouldUseCases::SaveMould turns it true.
    bool _isSet = false;
    // Starts as a null pointer, not as an empty list, so code must test it before use, as
    // SetSelectedServiceGroupObject does.
    ServiceGroupListPtr _availabelServiceGroups;
    // Has its own share in the group, so the choice stays alive when the list it came from is
    // replaced.
    ServiceGroupPtr _selectedServiceGroup;
    std::optional<QUuid> _sparepartListId;
    SparepartListListPtr _sparepartLists;
    // Null means that nothing is chosen. The empty first choice which MouldSelectionViewModel
    // offers is different: it is an entry of the list and is held here like the others.
    SparepartListPtr _selectedSparepartList;
};

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
