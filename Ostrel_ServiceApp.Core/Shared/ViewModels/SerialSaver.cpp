#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SerialSaver.h"

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

QCoro::Task<> SerialSaver::Save(std::function<QCoro::Task<QUuid>()> save, std::function<void(const QUuid&)> saved)
{
    QCoro::Task<Lumivast::Common::Threading::AsyncLock::Releaser> locking = _lock.LockAsync();
    const Lumivast::Common::Threading::AsyncLock::Releaser held = co_await std::move(locking);
    QCoro::Task<QUuid> saving = save();
    const QUuid id = co_await std::move(saving);
    saved(id);
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
