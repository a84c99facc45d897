#pragma once

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/UseCases/IMouldUseCases.h"

#include "Lumivast.Framework/Events/EventAggregator.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {
class IMouldService;
class IToastService;
}
namespace Ostrel_ServiceApp::Core::Shared::Services::Mapping {
class IMapperService;
}

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation::UseCases {

//! The mould use cases over the mould service. Stateless; one instance for the application.
//! SaveMould is started on the UI thread, so the event it publishes is delivered there.
class MouldUseCases final : public IMouldUseCases
{
public:
    //! Throws ArgumentNullException for a missing service.
    MouldUseCases(std::shared_ptr<Shared::Services::IMouldService> mouldService,
                  std::shared_ptr<Shared::Services::Mapping::IMapperService> mapperService,
                  std::shared_ptr<Lumivast::Framework::Events::EventAggregator> eventAggregator,
                  std::shared_ptr<Shared::Services::IToastService> toastService);

    [[nodiscard]] QCoro::Task<Shared::UseCases::UseCaseResultWithPayload<MouldList>> GetMoulds() override;
    [[nodiscard]] QCoro::Task<Shared::UseCases::UseCaseResult> SaveMould(std::shared_ptr<MouldViewModel> mould) override;

private:
    std::shared_ptr<Shared::Services::IMouldService> _mouldService;
    std::shared_ptr<Shared::Services::Mapping::IMapperService> _mapperService;
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> _eventAggregator;
    std::shared_ptr<Shared::Services::IToastService> _toastService;
};

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation::UseCases
