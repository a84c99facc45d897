/*
 * Changes an entry's state on behalf of C++ callers and QML bindings. Nearly every setter hands
 * its field, the new value and the matching signal to SetIfChanged; the checklist is compared by
 * hand because it is held as a weak pointer. Plain values, such as the order, are set inline in
 * the header.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

using Shared::ViewModels::SetIfChanged;

ChecklistEntryViewModel::ChecklistEntryViewModel(QObject* parent) : QObject(parent)
{
    // Done at construction, before QML can reach the object, so that the QML engine's garbage
    // collector never takes it over.
    Shared::ViewModels::KeepCppOwnership(this);
}

ChecklistEntryViewModel::~ChecklistEntryViewModel() = default;

void ChecklistEntryViewModel::SetName(const QString& value)
{
    SetIfChanged(this, _name, value, &ChecklistEntryViewModel::NameChanged);
}

void ChecklistEntryViewModel::SetText(const QString& value)
{
    SetIfChanged(this, _text, value, &ChecklistEntryViewModel::TextChanged);
}

void ChecklistEntryViewModel::SetType(ChecklistType value)
{
    SetIfChanged(this, _type, value, &ChecklistEntryViewModel::TypeChanged);
}

void ChecklistEntryViewModel::SetResult(ResultPtr value)
{
    // Shared pointers compare by address, so another result object with the same contents is a
    // different value.
    SetIfChanged(this, _result, std::move(value), &ChecklistEntryViewModel::ResultChanged);
}

void ChecklistEntryViewModel::SetChecklist(const ChecklistPtr& value)
{
    // Identity of the checklist, compared without keeping it alive.
    if (_checklist.lock() == value)
        return;
    // An expired reference locks to null, so passing null after the checklist has died returns
    // above without a signal.
    _checklist = value;
    Q_EMIT ChecklistChanged();
}

void ChecklistEntryViewModel::SetAnnotation(const QString& value)
{
    SetIfChanged(this, _annotation, value, &ChecklistEntryViewModel::AnnotationChanged);
}

void ChecklistEntryViewModel::SetIsSelected(bool value)
{
    SetIfChanged(this, _isSelected, value, &ChecklistEntryViewModel::IsSelectedChanged);
}

void ChecklistEntryViewModel::SetSwitchLabel(const QString& value)
{
    SetIfChanged(this, _switchLabel, value, &ChecklistEntryViewModel::SwitchLabelChanged);
}

void ChecklistEntryViewModel::SetImage(ImagePtr value)
{
    SetIfChanged(this, _image, std::move(value), &ChecklistEntryViewModel::ImageChanged);
}

ChecklistViewModel* ChecklistEntryViewModel::ChecklistObject() const
{
    // The temporary shared pointer ends with this statement: the result is null once the checklist
    // is gone, and otherwise valid only while someone else owns the checklist.
    return _checklist.lock().get();
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
