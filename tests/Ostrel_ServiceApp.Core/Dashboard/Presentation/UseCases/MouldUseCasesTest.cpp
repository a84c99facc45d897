/*
 * Checks the use cases that read and save moulds, with a fake store, a real mapper and recorded
 * toasts. Reading turns stored records into view models and reports a failure as a result. Saving
 * checks the number, writes, marks the mould as stored and then publishes it; a taken number gives
 * a failed result, while a failing store lets its exception through.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/UseCases/MouldUseCases.h"

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SaveMouldEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"

#include "Lumivast.Common/System/Exceptions.h"

#include "tests/Ostrel_ServiceApp.Core/support/FakeMouldServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeSignInServices.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

using Lumivast::Common::System::DateTime;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Framework::Events::EventAggregator;
using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::UseCases::MouldUseCases;
using Ostrel_ServiceApp::Core::Shared::Events::SaveMouldEvent;
using Ostrel_ServiceApp::Core::Shared::Services::Mapping::MapperService;
using Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::Mould;
using namespace Ostrel_ServiceApp::Testing;

namespace {

// Holds the use cases together with the collaborators the tests look into. The use cases are
// declared last because members are initialised in order and theirs needs the store, the
// aggregator and the toasts.
class MouldUseCasesTest : public ::testing::Test
{
protected:
    std::shared_ptr<EventAggregator> ea = std::make_shared<EventAggregator>();
    std::shared_ptr<FakeMouldService> store = std::make_shared<FakeMouldService>();
    std::shared_ptr<RecordingToastService> toasts = std::make_shared<RecordingToastService>();
    // The mapper is the real one, so the tests also cover the way from record to view model and
    // back; just its translations are faked.
    MouldUseCases useCases{store, std::make_shared<MapperService>(std::make_shared<FakeTranslationService>()), ea, toasts};

    // Makes a stored record with a fresh id, as opposed to a newly created mould, whose id is
    // null.
    static std::shared_ptr<Mould> Record(const QString& number, const QString& name)
    {
        auto record = std::make_shared<Mould>();
        record->Id = QUuid::createUuid();
        record->OstrelId = number;
        record->Name = name;
        return record;
    }
};

} // namespace

// Runs three reads on the same store: two moulds, none, and a failure. The last two must stay
// distinguishable for the caller, who keeps its list on a failure.
TEST_F(MouldUseCasesTest, GetMouldsGivesTheStoredMouldsInOrderOrAFailedResultWithTheMessage)
{
    // K-2 stands before K-1 on purpose: sorting by number would swap them and fail the checks
    // below.
    store->Stored = {Record(QStringLiteral("K-2"), QStringLiteral("Zwei")), Record(QStringLiteral("K-1"), QStringLiteral("Eins"))};
    const auto loaded = WaitFor(useCases.GetMoulds());
    ASSERT_TRUE(loaded.IsSuccess());
    EXPECT_EQ(loaded.ErrorMessage(), QStringLiteral(""));
    ASSERT_TRUE(loaded.Payload());
    ASSERT_EQ(loaded.Payload()->size(), 2u);
    EXPECT_EQ((*loaded.Payload())[0]->OstrelId(), QStringLiteral("K-2"));
    EXPECT_EQ((*loaded.Payload())[0]->Id(), store->Stored[0]->Id);
    // A mould read from the store counts as stored without further steps by the caller.
    EXPECT_TRUE((*loaded.Payload())[0]->IsSet());
    EXPECT_EQ((*loaded.Payload())[1]->Name(), QStringLiteral("Eins"));

    store->Stored.clear();
    const auto empty = WaitFor(useCases.GetMoulds());
    ASSERT_TRUE(empty.IsSuccess());
    // No moulds is a success whose payload is present but empty.
    ASSERT_TRUE(empty.Payload());
    EXPECT_TRUE(empty.Payload()->empty());

    store->ReadFailure = std::make_exception_ptr(InvalidOperationException(QStringLiteral("database is locked")));
    const auto failed = WaitFor(useCases.GetMoulds());
    EXPECT_FALSE(failed.IsSuccess());
    EXPECT_EQ(failed.ErrorMessage(), QStringLiteral("database is locked"));
    // A failed read has no payload at all, and its message is the exception's text. No toast is
    // shown here; telling the user is left to the caller.
    EXPECT_FALSE(failed.Payload());
    EXPECT_TRUE(toasts->Toasts.isEmpty());
}

// The number is tested before anything is written, so a rejected mould stays unsaved in every
// respect and can be corrected and saved again.
TEST_F(MouldUseCasesTest, ATakenNumberGivesOneToastAndAFailedSaveThatChangesNothing)
{
    store->TakenNumbers = {QStringLiteral("K-7")};
    int published = 0;
    const auto subscription = ea->Subscribe<SaveMouldEvent>([&](const auto&) { ++published; });
    const auto mould = MouldViewModel::Create();
    mould->SetOstrelId(QStringLiteral("K-7"));

    const auto result = WaitFor(useCases.SaveMould(mould));
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.ErrorMessage(), QStringLiteral("Diese Ostrel ID existiert bereits!"));
    // The same text goes into the result and, with the title in front, into exactly one toast.
    EXPECT_EQ(toasts->Toasts, QStringList{QStringLiteral("Fehler|Diese Ostrel ID existiert bereits!")});
    EXPECT_FALSE(mould->IsSet());
    EXPECT_EQ(published, 0);
    EXPECT_TRUE(store->Written.empty());
}

// Subscribers reload on this event, so the record must be written and the mould marked as stored
// before it goes out.
TEST_F(MouldUseCasesTest, ANewMouldIsStoredThenMarkedStoredThenAnnouncedAsTheSameObject)
{
    const auto mould = MouldViewModel::Create();
    mould->SetOstrelId(QStringLiteral("K-9"));
    mould->SetName(QStringLiteral("Neun"));
    std::shared_ptr<MouldViewModel> payload;
    bool storedWhenPublished = false;
    bool writtenWhenPublished = false;
    // Takes the state inside the handler. After the save has returned, both flags would be true
    // whatever the order had been.
    const auto subscription = ea->Subscribe<SaveMouldEvent>([&](const std::shared_ptr<MouldViewModel>& saved) {
        payload = saved;
        storedWhenPublished = saved->IsSet();
        writtenWhenPublished = store->Written.size() == 1;
    });

    const auto result = WaitFor(useCases.SaveMould(mould));
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(result.ErrorMessage(), QStringLiteral(""));
    // The very object passed in is published, so a subscriber can compare it with its current
    // selection.
    EXPECT_EQ(payload, mould);
    EXPECT_TRUE(storedWhenPublished);
    EXPECT_TRUE(writtenWhenPublished);
    // Saving does not put an id into the view model; it stays null even though the mould is now
    // marked as stored.
    EXPECT_TRUE(mould->Id().isNull());
    ASSERT_EQ(store->Written.size(), 1u);
    EXPECT_EQ(store->Written[0]->OstrelId, QStringLiteral("K-9"));
    EXPECT_EQ(store->Written[0]->Name, QStringLiteral("Neun"));
    EXPECT_TRUE(toasts->Toasts.isEmpty());
}

// A write error differs from a taken number: it leaves as an exception and not as a failed result,
// so callers have to handle both.
TEST_F(MouldUseCasesTest, AFailingStoreFailsTheSaveAndLeavesTheMouldUnstoredAndUnannounced)
{
    store->WriteFailure = std::make_exception_ptr(InvalidOperationException(QStringLiteral("disk full")));
    int published = 0;
    const auto subscription = ea->Subscribe<SaveMouldEvent>([&](const auto&) { ++published; });
    const auto mould = MouldViewModel::Create();
    mould->SetOstrelId(QStringLiteral("K-3"));

    // Waits for the task to fail and returns its exception, which would otherwise end the test at
    // this point.
    const std::exception_ptr failure = WaitForFailure(useCases.SaveMould(mould));
    ASSERT_TRUE(failure);
    EXPECT_EQ(Lumivast::Common::System::ExceptionMessage(failure), QStringLiteral("disk full"));
    // The mark follows the write, so a failed write leaves the mould unsaved and ready for another
    // attempt.
    EXPECT_FALSE(mould->IsSet());
    EXPECT_EQ(published, 0);
}
