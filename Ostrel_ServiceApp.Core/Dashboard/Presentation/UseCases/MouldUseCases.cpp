/*
 * Reads the current user's moulds as view models and stores an edited one, handing back the
 * outcome as a use case result. Reading turns an exception into a failed result carrying its
 * message. Saving catches nothing: an Ostrel id already in use gives a failed result, while an
 * exception from a service passes to whoever awaits the task.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/UseCases/MouldUseCases.h"

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SaveMouldEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IMouldService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IToastService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/IMapperService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exception.h"

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation::UseCases {

using Lumivast::Common::SimpleContracts;
using Shared::UseCases::UseCaseResult;
using Shared::UseCases::UseCaseResultWithPayload;

MouldUseCases::MouldUseCases(std::shared_ptr<Shared::Services::IMouldService> mouldService,
                             std::shared_ptr<Shared::Services::Mapping::IMapperService> mapperService,
                             std::shared_ptr<Lumivast::Framework::Events::EventAggregator> eventAggregator,
                             std::shared_ptr<Shared::Services::IToastService> toastService)
    : _mouldService(std::move(mouldService))
    , _mapperService(std::move(mapperService))
    , _eventAggregator(std::move(eventAggregator))
    , _toastService(std::move(toastService))
{
    // The checks read the members because the parameters have been moved from and are empty by
    // now.
    SimpleContracts::RequiresNotNull(_mouldService, QStringLiteral("mouldService"));
    SimpleContracts::RequiresNotNull(_mapperService, QStringLiteral("mapperService"));
    SimpleContracts::RequiresNotNull(_eventAggregator, QStringLiteral("eventAggregator"));
    SimpleContracts::RequiresNotNull(_toastService, QStringLiteral("toastService"));
}

QCoro::Task<UseCaseResultWithPayload<IMouldUseCases::MouldList>> MouldUseCases::GetMoulds()
{
    // Keeps the exception beyond the handler, so that the failed result is built after the handler
    // has ended.
    std::exception_ptr failure;
    try {
        // The service call, the await and the mapping below all lie inside the try, so a failure
        // in one of them ends as a failed result.
        QCoro::Task<std::vector<std::shared_ptr<Shared::Services::Sync::Models::Mould>>> reading =
            _mouldService->GetMouldsForCurrentUser();
        const auto records = co_await std::move(reading);
        // Named before the return: GCC 12 mishandles temporaries in a coroutine's return.
        UseCaseResultWithPayload<MouldList> loaded =
            UseCaseResultWithPayload<MouldList>::Success(_mapperService->ProjectTo<MouldViewModel>(records));
        co_return loaded;
    } catch (...) {
        failure = std::current_exception();
    }
    UseCaseResultWithPayload<MouldList> failed =
        UseCaseResultWithPayload<MouldList>::Fail(Lumivast::Common::System::ExceptionMessage(failure));
    co_return failed;
}

QCoro::Task<UseCaseResult> MouldUseCases::SaveMould(std::shared_ptr<MouldViewModel> mould)
{
    // This runs inside the coroutine, so for a null mould the exception surfaces when the task is
    // awaited, not at the call.
    SimpleContracts::RequiresNotNull(mould, QStringLiteral("mould"));
    QCoro::Task<bool> checking = _mouldService->DoesMouldExistsForOstrelId(mould->OstrelId());
    if (co_await std::move(checking)) {
        // The same text goes into the toast and the result, and the caller gets the result only
        // after the toast's task has finished. Nothing has been mapped or stored at this point.
        const QString message = Shared::Localization::TextResource::MouldViewModelOstrelIdExists();
        QCoro::Task<> toast = _toastService->ShowSimpleToast(QStringLiteral("Fehler"), message);
        co_await std::move(toast);
        UseCaseResult refused = UseCaseResult::Fail(message);
        co_return refused;
    }
    const std::shared_ptr<Shared::Services::Sync::Models::Mould> record =
        _mapperService->Map<Shared::Services::Sync::Models::Mould>(*mould);
    QCoro::Task<> storing = _mouldService->CreateOrUpdateMould(record);
    co_await std::move(storing);
    // Set only after storing has succeeded: if CreateOrUpdateMould throws, the view model stays
    // unmarked and no event goes out. Subscribers receive the caller's own view model, already
    // marked, not the stored record.
    mould->SetIsSet(true);
    _eventAggregator->Publish<Shared::Events::SaveMouldEvent>(mould);
    UseCaseResult saved = UseCaseResult::Success();
    co_return saved;
}

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation::UseCases
