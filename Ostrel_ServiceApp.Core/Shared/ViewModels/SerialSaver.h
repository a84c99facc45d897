#pragma once

#include "Lumivast.Common/Threading/AsyncLock.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <functional>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! Runs the saves of one view model in turn: a save starts only once the earlier one has stored
//! its id, so a second save of a new record updates the record the first one created.
class SerialSaver
{
public:
    //! Waits for the earlier saves, then runs `save` and hands the stored record's id to `saved`,
    //! both while no other save of this saver runs.
    [[nodiscard]] QCoro::Task<> Save(std::function<QCoro::Task<QUuid>()> save, std::function<void(const QUuid&)> saved);

private:
    Lumivast::Common::Threading::AsyncLock _lock;
};

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
