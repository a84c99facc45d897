#pragma once

#include "Lumivast.ContentModel/Loading/LoadingStates.h"

#include <QMetaType>

namespace Lumivast::ContentModel::Loading {

//! The load state after a change.
struct LoadStateEventArgs
{
    LoadingStates State = LoadingStates::Initial;
};

} // namespace Lumivast::ContentModel::Loading

Q_DECLARE_METATYPE(Lumivast::ContentModel::Loading::LoadStateEventArgs)
