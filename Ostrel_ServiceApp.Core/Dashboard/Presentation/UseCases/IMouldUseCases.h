#pragma once

#include "Ostrel_ServiceApp.Core/Shared/UseCases/UseCaseResult.h"
#include "Ostrel_ServiceApp.Core/Shared/UseCases/UseCaseResultWithPayload.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {
class MouldViewModel;
}

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation::UseCases {

//! The dashboard's two operations on the mould store. Expected failures come back as results;
//! they are not thrown.
class IMouldUseCases
{
public:
    using MouldList = std::vector<std::shared_ptr<MouldViewModel>>;

    virtual ~IMouldUseCases() = default;

    //! The signed-in technician's moulds as view models, in the store's order; any failure gives
    //! a failed result with the exception's message and no payload.
    [[nodiscard]] virtual QCoro::Task<Shared::UseCases::UseCaseResultWithPayload<MouldList>> GetMoulds() = 0;
    //! Stores a new mould unless its number is taken (then a toast and a failed result). On
    //! success the mould's IsSet is true and SaveMouldEvent carries the very object passed in.
    //! A failure of the store itself ends the task with it.
    [[nodiscard]] virtual QCoro::Task<Shared::UseCases::UseCaseResult> SaveMould(std::shared_ptr<MouldViewModel> mould) = 0;

protected:
    IMouldUseCases() = default;
    IMouldUseCases(const IMouldUseCases&) = delete;
    IMouldUseCases& operator=(const IMouldUseCases&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation::UseCases
