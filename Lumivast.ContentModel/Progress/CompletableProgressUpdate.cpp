/*
 * Validates and stores a completion fraction, and derives the done flag from it by tolerance
 * instead of keeping a separate flag. The constructor and SetComplete both go through
 * SetCompletion.
 */
#include "Lumivast.ContentModel/Progress/CompletableProgressUpdate.h"

#include "Lumivast.Common/Extensions/ComparableExtensions.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace Lumivast::ContentModel::Progress {

namespace {

QString Number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

const std::shared_ptr<CompletableProgressUpdate>& CompletableProgressUpdate::CompletedProgress()
{
    static const auto completed = std::make_shared<CompletableProgressUpdate>(1.0);
    return completed;
}

CompletableProgressUpdate::CompletableProgressUpdate(double completion)
{
    // Virtual calls made during construction resolve to this class, so the bounds checked here are
    // 0 and 1 even for a subclass that overrides them.
    SetCompletion(completion);
}

void CompletableProgressUpdate::SetCompletion(double completion)
{
    const double lower = LowerCompletionBounds();
    const double upper = UpperCompletionBounds();
    if (completion < lower || completion > upper)
        throw Common::System::ArgumentOutOfRangeException(
            QStringLiteral("Completion"), QStringLiteral("The completion value %1 is not in the valid range of [%2, %3]")
                                              .arg(Number(completion), Number(lower), Number(upper)));
    // Clamping matters when a subclass widens the bounds: with an upper bound of 1.2, a value of
    // 1.1 is accepted and stored as 1.0.
    _completion = Common::Extensions::ComparableExtensions::InRange(completion, 0.0, 1.0);
}

bool CompletableProgressUpdate::Complete() const
{
    return std::abs(Completion() - 1.0) < CompletionTolerance();
}

void CompletableProgressUpdate::SetComplete(bool complete)
{
    SetCompletion(complete ? 1.0 : 0.0);
}

} // namespace Lumivast::ContentModel::Progress
