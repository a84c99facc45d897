#pragma once

#include "Lumivast.ContentModel/Progress/IProgress.h"
#include "Lumivast.ContentModel/Progress/ProgressState.h"

#include <memory>

namespace Lumivast::ContentModel::Threading {

//! The progress sink every task function reports into; null is an absent sink.
using ProgressSink = std::shared_ptr<Progress::IProgress<Progress::ProgressState>>;

} // namespace Lumivast::ContentModel::Threading
