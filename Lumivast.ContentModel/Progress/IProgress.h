#pragma once

#include "Lumivast.Common/System/IProgress.h"

namespace Lumivast::ContentModel::Progress {

//! The platform's progress sink, under the name the progress types of the content model use.
template <typename T>
using IProgress = Common::System::IProgress<T>;

} // namespace Lumivast::ContentModel::Progress
