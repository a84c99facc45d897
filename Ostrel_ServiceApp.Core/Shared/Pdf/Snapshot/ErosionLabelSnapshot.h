/*
 * Pairs the text of one erosion label with its done flag.
 */
#pragma once

#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

struct ErosionLabelSnapshot
{
    QString Label;
    bool IsDone = false;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
