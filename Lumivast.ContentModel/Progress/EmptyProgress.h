#pragma once

#include "Lumivast.ContentModel/Progress/IProgress.h"

namespace Lumivast::ContentModel::Progress {

//! A sink that drops every value. Stateless, so one instance may serve any number of reporters.
template <typename T>
class EmptyProgress : public IProgress<T>
{
public:
    void Report(const T&) override {}
};

} // namespace Lumivast::ContentModel::Progress
