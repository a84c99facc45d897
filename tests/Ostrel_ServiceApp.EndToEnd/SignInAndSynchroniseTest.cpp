/*
 * Runs the application against the seeded reference server up to a finished first synchronisation:
 * the fixture signs in and starts the run from the sync page, and the mould names are then read
 * back through the app's own service.
 */
#include "tests/Ostrel_ServiceApp.EndToEnd/support/EndToEndTest.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/IMouldService.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

namespace {

using namespace Ostrel_ServiceApp;

using SignInAndSynchroniseTest = EndToEnd::EndToEndTest;

} // namespace

TEST_F(SignInAndSynchroniseTest, TheTechnicianSignsInSynchronisesAndHasTheDemoMouldsOnTheDevice)
{
    StartAtSignIn();
    Shot(QStringLiteral("end-to-end-1-login"));

    SignIn();
    Shot(QStringLiteral("end-to-end-2-sync-page"));
    const auto& sync = app->GetSyncViewModel();
    EXPECT_TRUE(sync->NavigateFromLogin());

    SynchroniseFromSyncPage();
    Shot(QStringLiteral("end-to-end-3-synchronised"));
    // Errors() also carries the message of a successful run, so exactly one entry together with
    // HasErrors() being false is the good outcome.
    ASSERT_EQ(sync->Errors()->Count(), 1) << sync->Errors()->Items().front().Message().toStdString();
    EXPECT_EQ(sync->Errors()->Items().front().Message(), QStringLiteral("Synchronisation war erfolgreich!"));
    EXPECT_FALSE(sync->HasErrors());
    EXPECT_FALSE(sync->LastSyncDateText().isEmpty());

    // The user's database holds the demo technician's moulds.
    QCoro::Task<std::vector<std::shared_ptr<Core::Shared::Services::Sync::Models::Mould>>> reading =
        app->MouldService()->GetMouldsForCurrentUser();
    const auto moulds = Lumivast::Testing::WaitFor(std::move(reading));
    QStringList names;
    for (const auto& mould : moulds)
        names << mould->Name;
    // Sorting takes the order in which the service returns the moulds out of the check; the
    // expected names below stand in ascending order for the same reason.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Brammenkokille 1650"), QStringLiteral("Brammenkokille 1800"),
                                  QStringLiteral("Brammenkokille 2100"), QStringLiteral("Knüppelkokille 160"),
                                  QStringLiteral("Knüppelkokille 200")}));
}
