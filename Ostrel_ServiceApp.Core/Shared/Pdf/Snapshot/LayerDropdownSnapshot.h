#pragma once

#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! A chosen layer dropdown value.
struct LayerDropdownSnapshot
{
    QString Label;
    bool HasRightSide = false;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
