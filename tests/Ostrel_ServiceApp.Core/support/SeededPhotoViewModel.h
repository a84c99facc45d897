/*
 * Builds a photo view model for tests on top of a seeded database, with fakes where the photos,
 * camera, navigation, toasts and crash reports would be. Open maps the seeded mould row and has
 * the provider load it; Select then finds a loaded entry by its id and publishes it on the event
 * aggregator that the view model was given. A test therefore calls Open before Select. The fields
 * are initialised from one another, so their order of declaration is part of how the fixture
 * works.
 */
#pragma once

#include "tests/Ostrel_ServiceApp.Core/Shared/Services/FakeChecklistImageService.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeMediaPicker.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/RecordingToastService.h"
#include "tests/Ostrel_ServiceApp.Core/support/SeededChecklists.h"
#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingCrashReporter.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectChecklistEntryEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/UiDispatcher.h"

#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Ostrel_ServiceApp::Core::Tests {

//! The one photo view model over the real checklist provider of the seeded checklists, photos in
//! memory, a camera, a navigator and a crash reporter that record. `Open` loads the mould.
struct SeededPhotoViewModel
{
    void Open()
    {
        // The provider takes the view model form of the mould, so the row goes through the mapper
        // first. WaitFor blocks until loading is done, so the entries can be looked up on return.
        Lumivast::Testing::WaitFor(Provider->InitChecklistProviderForMould(
            Mapper->Map<Dashboard::Presentation::MouldViewModel>(*Seed.MouldRow)));
    }
    std::shared_ptr<Checklist::Presentation::ChecklistEntryViewModel> EntryFor(const QUuid& id) const
    {
        // The lookup goes through the provider's own entries, so a test gets the same object that
        // the provider holds and not a copy.
        for (const auto& checklist : Provider->Checklist())
            for (const auto& entry : *checklist->Entries())
                if (entry->Id() == id)
                    return entry;
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with a
        // null entry.
        ADD_FAILURE() << "no entry " << id.toString().toStdString();
        return nullptr;
    }
    //! Publishes the selection of the entry, as the checklist frame does.
    void Select(const QUuid& entryId) const
    {
        Events->Publish<Shared::Events::SelectChecklistEntryEvent>(EntryFor(entryId));
    }

    // Has to stay the first field: the mapper, the provider and the view model below are
    // initialised from its services.
    SeededChecklists Seed;
    std::shared_ptr<FakeChecklistImageService> Photos = std::make_shared<FakeChecklistImageService>();
    std::shared_ptr<Shared::Services::Mapping::MapperService> Mapper =
        std::make_shared<Shared::Services::Mapping::MapperService>(Seed.Translations);
    std::shared_ptr<Shared::Services::ChecklistProvider> Provider = std::make_shared<Shared::Services::ChecklistProvider>(
        Seed.Checklists, Mapper, Photos, Seed.Spareparts, Seed.ErosionLabels, Seed.Measurements, Seed.Layers, Seed.Pressures);
    std::shared_ptr<Testing::FakeNavigator> Navigator = std::make_shared<Testing::FakeNavigator>();
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> Events =
        std::make_shared<Lumivast::Framework::Events::EventAggregator>();
    std::shared_ptr<Testing::FakeMediaPicker> Camera = std::make_shared<Testing::FakeMediaPicker>();
    std::shared_ptr<Testing::RecordingCrashReporter> Crashes = std::make_shared<Testing::RecordingCrashReporter>();
    std::shared_ptr<Testing::RecordingToastService> Toasts = std::make_shared<Testing::RecordingToastService>();
    // Comes last because it takes nearly all the fields above; moving it up would pass pointers
    // that are not yet initialised.
    std::shared_ptr<Checklist::Presentation::Image::ChecklistImageViewModel> ViewModel =
        Checklist::Presentation::Image::ChecklistImageViewModel::Create(Navigator, Seed.Db.Users, Mapper, Events, Provider,
                                                                        Camera, Crashes,
                                                                        std::make_shared<Shared::Services::UiDispatcher>(),
                                                                        Toasts);
};

} // namespace Ostrel_ServiceApp::Core::Tests
