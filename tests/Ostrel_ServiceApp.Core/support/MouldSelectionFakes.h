/*
 * Bundles the collaborators of a mould list so that a test can build the view model in one call
 * and keep access to what it depends on. The members are created with the struct, and `Make` hands
 * out the same shared pointers each time. View models made from one instance therefore share
 * scripted answers and recorded calls; use a fresh instance for independent records.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldSelectionViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/UiDispatcher.h"

#include "tests/Ostrel_ServiceApp.Core/support/FakeMouldServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeSignInServices.h"
#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingCrashReporter.h"

#include <memory>

namespace Ostrel_ServiceApp::Testing {

//! The services of the mould list, all fakes the test can script and read, and the real mapper.
struct MouldSelectionFakes
{
    std::shared_ptr<FakeMouldUseCases> useCases = std::make_shared<FakeMouldUseCases>();
    std::shared_ptr<FakeTranslationService> translations = std::make_shared<FakeTranslationService>();
    std::shared_ptr<FakeServiceGroupsService> groups = std::make_shared<FakeServiceGroupsService>();
    std::shared_ptr<FakeSparepartService> spareparts = std::make_shared<FakeSparepartService>();
    std::shared_ptr<RecordingToastService> toasts = std::make_shared<RecordingToastService>();
    std::shared_ptr<RecordingCrashReporter> crashes = std::make_shared<RecordingCrashReporter>();
    std::shared_ptr<Core::Shared::Services::UiDispatcher> dispatcher = std::make_shared<Core::Shared::Services::UiDispatcher>();

    //! A mould list over these services and the event aggregator.
    [[nodiscard]] std::shared_ptr<Core::Dashboard::Presentation::MouldSelectionViewModel>
    Make(std::shared_ptr<Lumivast::Framework::Events::EventAggregator> ea) const
    {
        // The navigator is created per call and not kept in the struct, so navigations cannot be
        // read back from here. The mapper receives the same `translations` object as the view
        // model, so both see one current language.
        return std::make_shared<Core::Dashboard::Presentation::MouldSelectionViewModel>(
            std::make_shared<FakeNavigator>(), nullptr,
            std::make_shared<Core::Shared::Services::Mapping::MapperService>(translations), std::move(ea), useCases,
            translations, groups, spareparts, dispatcher, toasts, crashes);
    }
};

} // namespace Ostrel_ServiceApp::Testing
