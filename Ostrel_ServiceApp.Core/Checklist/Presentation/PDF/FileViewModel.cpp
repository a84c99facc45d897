/*
 * Implements two independent text properties whose setters leave the comparison, assignment and
 * signal to one shared helper.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/PDF/FileViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::PDF {

using Shared::ViewModels::SetIfChanged;

FileViewModel::FileViewModel(QObject* parent) : QObject(parent)
{
    Shared::ViewModels::KeepCppOwnership(this);
}

FileViewModel::~FileViewModel() = default;

// Leaves the path as it is: neither text is derived from the other, so a caller must set both.
void FileViewModel::SetFileName(const QString& value)
{
    SetIfChanged(this, _fileName, value, &FileViewModel::FileNameChanged);
}

void FileViewModel::SetFullPath(const QString& value)
{
    SetIfChanged(this, _fullPath, value, &FileViewModel::FullPathChanged);
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::PDF
