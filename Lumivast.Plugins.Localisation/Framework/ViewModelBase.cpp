/*
 * Gives view models a default Initialize that completes with nothing done, for derived classes to
 * override.
 */
#include "Lumivast.Plugins.Localisation/Framework/ViewModelBase.h"

namespace Lumivast::Plugins::Localisation::Framework {

ViewModelBase::ViewModelBase(QObject* parent)
    : QObject(parent)
{
}

QCoro::Task<void> ViewModelBase::Initialize()
{
    // Makes the body a coroutine, so the caller gets a task it can await.
    co_return;
}

} // namespace Lumivast::Plugins::Localisation::Framework
