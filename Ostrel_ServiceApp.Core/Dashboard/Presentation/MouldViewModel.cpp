/*
 * Carries out the edits of one mould: each value setter here hands its field, the new value and
 * the matching signal to SetIfChanged, so a write and its notification stay together. Choices from
 * QML arrive as raw pointers, are looked up in the list offered at that moment and then pass
 * through the same setters as choices from C++. No setter adjusts a second field.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

using Shared::ViewModels::SetIfChanged;

MouldViewModel::MouldViewModel(QObject* parent) : QObject(parent)
{
    // Moulds are held by std::shared_ptr while QML sees raw pointers to them; an engine that took
    // ownership could delete an object its shared owners still hold.
    Shared::ViewModels::KeepCppOwnership(this);
}

MouldViewModel::~MouldViewModel() = default;

std::shared_ptr<MouldViewModel> MouldViewModel::Create()
{
    auto mould = std::make_shared<MouldViewModel>();
    // A freshly constructed mould carries DateTime::MinValue. The date is set before the caller
    // receives the object, so no slot of the caller can be connected yet.
    mould->SetManufacturingDate(DateTime::Now());
    return mould;
}

void MouldViewModel::SetName(const QString& value)
{
    SetIfChanged(this, _name, value, &MouldViewModel::NameChanged);
}

void MouldViewModel::SetOstrelId(const QString& value)
{
    SetIfChanged(this, _ostrelId, value, &MouldViewModel::OstrelIdChanged);
}

void MouldViewModel::SetMaterial(const QString& value)
{
    SetIfChanged(this, _material, value, &MouldViewModel::MaterialChanged);
}

void MouldViewModel::SetMaterialChargeNr(const QString& value)
{
    SetIfChanged(this, _materialChargeNr, value, &MouldViewModel::MaterialChargeNrChanged);
}

void MouldViewModel::SetOrder(const QString& value)
{
    SetIfChanged(this, _order, value, &MouldViewModel::OrderChanged);
}

void MouldViewModel::SetOstrelDrawingNr(const QString& value)
{
    SetIfChanged(this, _ostrelDrawingNr, value, &MouldViewModel::OstrelDrawingNrChanged);
}

void MouldViewModel::SetManufacturingDate(const DateTime& value)
{
    SetIfChanged(this, _manufacturingDate, value, &MouldViewModel::ManufacturingDateChanged);
}

void MouldViewModel::SetIsSet(bool value)
{
    SetIfChanged(this, _isSet, value, &MouldViewModel::IsSetChanged);
}

void MouldViewModel::SetAvailabelServiceGroups(ServiceGroupListPtr value)
{
    // Replacing the list leaves _selectedServiceGroup as it was, even when the new list lacks that
    // group; a caller that wants the two to match sets the choice as well.
    SetIfChanged(this, _availabelServiceGroups, std::move(value), &MouldViewModel::AvailabelServiceGroupsChanged);
}

void MouldViewModel::SetSelectedServiceGroup(ServiceGroupPtr value)
{
    SetIfChanged(this, _selectedServiceGroup, std::move(value), &MouldViewModel::SelectedServiceGroupChanged);
}

void MouldViewModel::SetSparepartLists(SparepartListListPtr value)
{
    SetIfChanged(this, _sparepartLists, std::move(value), &MouldViewModel::SparepartListsChanged);
}

void MouldViewModel::SetSelectedSparepartList(SparepartListPtr value)
{
    SetIfChanged(this, _selectedSparepartList, std::move(value), &MouldViewModel::SelectedSparepartListChanged);
}

void MouldViewModel::SetSelectedServiceGroupObject(Shared::Services::ServiceGroupWrapper* value)
{
    // ItemFor turns the raw pointer into the shared one held by the list, so ownership is shared
    // rather than started a second time. With groups A and B offered, a pointer to B selects B;
    // with no list set, the choice becomes null.
    SetSelectedServiceGroup(_availabelServiceGroups ? _availabelServiceGroups->ItemFor(value) : nullptr);
}

void MouldViewModel::SetSelectedSparepartListObject(Checklist::Presentation::Sparepart::SparepartListViewModel* value)
{
    // The lists have to be set before a choice from QML can take hold; until then every pointer
    // passed in ends as no choice.
    SetSelectedSparepartList(_sparepartLists ? _sparepartLists->ItemFor(value) : nullptr);
}

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
