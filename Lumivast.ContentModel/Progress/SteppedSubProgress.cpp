/*
 * Forwards each reported state to the parent, which places it under the step it is on at that
 * moment, so one sink can serve successive steps.
 */
#include "Lumivast.ContentModel/Progress/SteppedSubProgress.h"

#include "Lumivast.Common/SimpleContracts.h"

#include <utility>

namespace Lumivast::ContentModel::Progress {

namespace {

std::shared_ptr<SteppedProgress> CheckedParent(std::shared_ptr<SteppedProgress> parent)
{
    // Checked here so that Report() can dereference the parent without a test.
    Common::SimpleContracts::RequiresNotNull(parent, QStringLiteral("parent"));
    return parent;
}

} // namespace

SteppedSubProgress::SteppedSubProgress(std::shared_ptr<SteppedProgress> parent)
    : _parent(CheckedParent(std::move(parent)))
{
}

void SteppedSubProgress::Report(const ProgressState& value)
{
    _parent->SubProgress(value);
}

} // namespace Lumivast::ContentModel::Progress
