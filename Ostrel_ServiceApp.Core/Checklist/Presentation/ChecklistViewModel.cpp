/*
 * Marks the checklist as owned by C++ and hands a replaced entry list to SetIfChanged with
 * EntriesChanged as its signal; adding or removing entries inside the list does not pass through
 * here.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

ChecklistViewModel::ChecklistViewModel(QObject* parent) : QObject(parent)
{
    Shared::ViewModels::KeepCppOwnership(this);
}

ChecklistViewModel::~ChecklistViewModel() = default;

void ChecklistViewModel::SetEntries(EntryListPtr value)
{
    Shared::ViewModels::SetIfChanged(this, _entries, std::move(value), &ChecklistViewModel::EntriesChanged);
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
