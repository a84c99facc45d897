/*
 * Checks the mould form: validation messages for its five mandatory values, saving through a use
 * case, and the list of PDF reports kept per mould. Tests choose a mould by publishing a selection
 * event, and the view model then follows that mould's changes and loads its files through the path
 * service. Generating a report asks the PDF service for documents, saves them one at a time and
 * reloads the list. The fakes can refuse, fail or hold back answers, which lets the tests fix the
 * outcome of errors and of replies that arrive out of order.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldInfoViewModel.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/PDF/FileViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"

#include "tests/Ostrel_ServiceApp.Core/support/FakeMouldServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakePdfServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

using Lumivast::Framework::Events::EventAggregator;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Core::Checklist::Presentation::PDF::FileViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldInfoViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Shared::Events::SelectMouldEvent;
using Ostrel_ServiceApp::Core::Shared::Services::ServiceGroupWrapper;
using namespace Ostrel_ServiceApp::Testing;

namespace {

std::shared_ptr<ServiceGroupWrapper> Group(const QString& name)
{
    auto group = std::make_shared<ServiceGroupWrapper>();
    group->DisplayName = name;
    return group;
}

//! A mould not stored yet with the five mandatory values filled in.
std::shared_ptr<MouldViewModel> CompleteNewMould()
{
    auto mould = MouldViewModel::Create();
    // Having an id does not make the mould stored. That is the separate IsSet flag, which stays
    // false until a save succeeds.
    mould->SetId(QUuid::createUuid());
    mould->SetOstrelId(QStringLiteral("K-1"));
    mould->SetName(QStringLiteral("Deckel"));
    mould->SetMaterial(QStringLiteral("Stahl"));
    mould->SetOrder(QStringLiteral("4711/1"));
    mould->SetSelectedServiceGroup(Group(QStringLiteral("Gruppe A")));
    return mould;
}

// The id is needed because the path fake keys its folders by it; two moulds without one would
// share a folder.
std::shared_ptr<MouldViewModel> StoredMould(const QString& number)
{
    auto mould = MakeMould(number, QStringLiteral("Form"), QStringLiteral("Stahl"), {}, QStringLiteral("1"));
    mould->SetId(QUuid::createUuid());
    return mould;
}

// Keeps the list order, so comparisons also check that the newest file comes first.
QStringList Names(const MouldInfoViewModel::FileList& files)
{
    QStringList names;
    for (const auto& file : files)
        names << file->FileName();
    return names;
}

// The fakes come before the view model, whose initialiser uses them, and stay shared with it. A
// test can therefore switch a failure on or off between two steps.
class MouldInfoViewModelTest : public ::testing::Test
{
protected:
    std::shared_ptr<EventAggregator> ea = std::make_shared<EventAggregator>();
    std::shared_ptr<FakeMouldUseCases> useCases = std::make_shared<FakeMouldUseCases>();
    std::shared_ptr<FakePdfPathService> paths = std::make_shared<FakePdfPathService>();
    std::shared_ptr<FakePdfService> pdf = std::make_shared<FakePdfService>();
    std::shared_ptr<RecordingToastService> toasts = std::make_shared<RecordingToastService>();
    MouldInfoViewModel vm{std::make_shared<FakeNavigator>(), nullptr, nullptr, ea, useCases, paths, pdf, toasts};

    void Select(const std::shared_ptr<MouldViewModel>& mould)
    {
        ea->Publish<SelectMouldEvent>(mould);
        // The condition holds at once, so this does not wait for any particular result. Tests that
        // depend on a later answer spin again with a condition of their own.
        SpinUntil([] { return true; });
    }
    // The order is id, name, material, order, service group; the expected lists below rely on it.
    [[nodiscard]] QStringList Messages() const
    {
        return {vm.OstrelIdValidation(), vm.NameValidation(), vm.MaterialValidation(), vm.OrderValidation(),
                vm.ServiceGroupValidation()};
    }
    [[nodiscard]] bool CanSave() const { return vm.SaveMouldCommand()->CanExecute(); }
};

} // namespace

TEST(FileViewModelTest, StartsEmptyAndNotifiesRealChangesOnly)
{
    FileViewModel file;
    // Null is checked separately because QString compares a null and an empty string as equal, so
    // the next check alone would not notice a null.
    EXPECT_FALSE(file.FileName().isNull());
    EXPECT_EQ(file.FileName(), QStringLiteral(""));
    EXPECT_FALSE(file.FullPath().isNull());
    int names = 0;
    int paths = 0;
    QObject::connect(&file, &FileViewModel::FileNameChanged, [&] { ++names; });
    QObject::connect(&file, &FileViewModel::FullPathChanged, [&] { ++paths; });
    file.SetFileName(QStringLiteral("a.pdf"));
    file.SetFileName(QStringLiteral("a.pdf"));
    file.SetFullPath(QStringLiteral("/pdf/a.pdf"));
    // The second call with the same name is no change and emits nothing.
    EXPECT_EQ(names, 1);
    EXPECT_EQ(paths, 1);
}

TEST(MouldInfoViewModelStaticTest, AMouldCanBeCreatedOnlyWithFiveNonBlankTexts)
{
    const QString ok = QStringLiteral("x");
    struct Case
    {
        QStringList values;
        bool expected;
    };
    // Each position is blank in one of the failing rows, so leaving out any of the five checks
    // would show. Null, empty, spaces, tab and line break all count as blank, while " x " passes
    // with its spaces.
    const Case cases[] = {
        {{ok, ok, ok, ok, ok}, true},
        {{QStringLiteral(" x "), ok, ok, ok, ok}, true},
        {{QString(), ok, ok, ok, ok}, false},
        {{ok, QStringLiteral(""), ok, ok, ok}, false},
        {{ok, ok, QStringLiteral("  "), ok, ok}, false},
        {{ok, ok, ok, QStringLiteral("\t\n"), ok}, false},
        {{ok, ok, ok, ok, QStringLiteral(" ")}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MouldInfoViewModel::CanMouldBeCreated(c.values[0], c.values[1], c.values[2], c.values[3], c.values[4]),
                  c.expected)
            << c.values.join(QLatin1Char('|')).toStdString();
}

TEST_F(MouldInfoViewModelTest, AFreshMouldShowsItsMessagesAndCannotBeSavedUntilAllFiveAreFilled)
{
    // No mould: no messages, nothing to save.
    EXPECT_EQ(vm.Mould(), nullptr);
    // Parentheses choose the size and value constructor: five empty strings. Without a mould there
    // is nothing to complain about, even though nothing is filled in.
    EXPECT_EQ(Messages(), QStringList(5, QStringLiteral("")));
    EXPECT_FALSE(CanSave());
    // Called directly, past the command's CanExecute, so the method itself has to cope with having
    // no mould.
    WaitFor(vm.SaveMould());
    EXPECT_TRUE(useCases->Saved.empty());

    auto mould = MouldViewModel::Create();
    mould->SetAvailabelServiceGroups(std::make_shared<MouldViewModel::ServiceGroupList>());
    // A group with an empty name stands for "nothing chosen". It is a real object, so a null check
    // alone would accept it.
    const auto empty = Group(QStringLiteral(""));
    mould->SetSelectedServiceGroup(empty);
    Select(mould);
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Die Ostrel ID darf nicht leer sein!"),
                                       QStringLiteral("Der Name darf nicht leer sein!"),
                                       QStringLiteral("Das Material darf nicht leer sein!"),
                                       QStringLiteral("Die Order darf nicht leer sein!"),
                                       QStringLiteral("Die Wartungsgruppe darf nicht leer sein!")}));
    EXPECT_FALSE(CanSave());

    // Spaces are blank: the message stays.
    mould->SetOstrelId(QStringLiteral("   "));
    EXPECT_EQ(vm.OstrelIdValidation(), QStringLiteral("Die Ostrel ID darf nicht leer sein!"));

    // Filled one by one, saving becomes possible with the last one only.
    mould->SetOstrelId(QStringLiteral("K-9"));
    // The message goes away without selecting the mould again, so the form listens to the mould's
    // own changes.
    EXPECT_EQ(vm.OstrelIdValidation(), QStringLiteral(""));
    mould->SetName(QStringLiteral("Deckel"));
    mould->SetMaterial(QStringLiteral("Stahl"));
    mould->SetOrder(QStringLiteral("1/2"));
    // Four of the five are filled; the group is still the empty choice.
    EXPECT_FALSE(CanSave());
    mould->SetSelectedServiceGroup(Group(QStringLiteral("Gruppe B")));
    EXPECT_EQ(Messages(), QStringList(5, QStringLiteral("")));
    EXPECT_TRUE(CanSave());

    // Clearing any of them disables it again; the empty group choice counts as none.
    mould->SetMaterial(QStringLiteral(" "));
    EXPECT_FALSE(CanSave());
    mould->SetMaterial(QStringLiteral("Stahl"));
    mould->SetSelectedServiceGroup(empty);
    EXPECT_EQ(vm.ServiceGroupValidation(), QStringLiteral("Die Wartungsgruppe darf nicht leer sein!"));
    EXPECT_FALSE(CanSave());
    // A null group blocks saving just like the one with an empty name.
    mould->SetSelectedServiceGroup(nullptr);
    EXPECT_FALSE(CanSave());
}

TEST_F(MouldInfoViewModelTest, ValidationFollowsTheMouldWhenItIsReplaced)
{
    auto first = MouldViewModel::Create();
    Select(first);
    const auto second = CompleteNewMould();
    Select(second);
    EXPECT_EQ(Messages(), QStringList(5, QStringLiteral("")));
    EXPECT_TRUE(CanSave());

    // The mould shown before no longer drives the form; the shown one does.
    int changes = 0;
    // Connected after the second selection, so that only the two setters below can raise the
    // count.
    QObject::connect(&vm, &MouldInfoViewModel::ValidationChanged, [&] { ++changes; });
    first->SetName(QStringLiteral("x"));
    EXPECT_EQ(changes, 0);
    // The form still listens to the mould on show, so zero changes from the first one does not
    // come from having dropped both subscriptions.
    second->SetName(QStringLiteral(""));
    EXPECT_EQ(vm.NameValidation(), QStringLiteral("Der Name darf nicht leer sein!"));
    EXPECT_FALSE(CanSave());
}

TEST_F(MouldInfoViewModelTest, SavingHandsTheMouldToTheUseCaseAndAFailedResultChangesNothing)
{
    const auto mould = CompleteNewMould();
    Select(mould);
    // A refused save is recorded too, so Saved counts attempts: 1 after this run and 2 after the
    // next.
    useCases->RefuseSaves = true;
    WaitFor(vm.SaveMouldCommand()->ExecuteAsync());
    ASSERT_EQ(useCases->Saved.size(), 1u);
    EXPECT_EQ(useCases->Saved[0], mould);
    EXPECT_FALSE(mould->IsSet());
    // The refusal leaves the command usable, so the user can try again with the same mould.
    EXPECT_TRUE(CanSave());

    useCases->RefuseSaves = false;
    WaitFor(vm.SaveMouldCommand()->ExecuteAsync());
    EXPECT_TRUE(mould->IsSet());
    EXPECT_EQ(useCases->Saved.size(), 2u);
}

TEST_F(MouldInfoViewModelTest, SelectingAMouldListsItsFilesAndGeneratingAddsTheNewOnesNewestFirst)
{
    const auto mould = StoredMould(QStringLiteral("K-1"));
    const auto other = StoredMould(QStringLiteral("K-2"));
    // Each entry pairs the full path with the file name shown in the list.
    paths->Folders[mould->Id()] = {{QStringLiteral("/pdf/old.pdf"), QStringLiteral("old.pdf")}};
    Select(mould);
    EXPECT_EQ(Names(vm.Files()), QStringList{QStringLiteral("old.pdf")});

    // A mould without files: an empty list, not the previous mould's.
    Select(other);
    EXPECT_TRUE(vm.Files().IsEmpty());

    Select(mould);
    pdf->Report.Documents = {{QByteArray("%PDF-1"), QStringLiteral("a.pdf")}, {QByteArray("%PDF-2"), QStringLiteral("b.pdf")}};
    WaitFor(vm.GeneratePDFCommand()->ExecuteAsync());
    EXPECT_EQ(paths->SavedNames, (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}));
    // Documents are saved in report order, "a" then "b", and the list shows the latest first: b,
    // a, then the file that was there before.
    EXPECT_EQ(Names(vm.Files()), (QStringList{QStringLiteral("b.pdf"), QStringLiteral("a.pdf"), QStringLiteral("old.pdf")}));
    EXPECT_TRUE(toasts->Toasts.isEmpty());

    // Launching an entry passes its full path unchanged.
    const QString path = vm.Files()[1]->FullPath();
    // Index 1 is "a.pdf", one of the files just generated, so a fresh entry carries a usable path
    // as well.
    WaitFor(vm.LaunchFileCommand()->ExecuteAsync(path));
    EXPECT_EQ(paths->Launched, QStringList{path});

    // No checklists: nothing saved, the list reloaded unchanged.
    pdf->Report.Documents.clear();
    WaitFor(vm.GeneratePDFCommand()->ExecuteAsync());
    EXPECT_EQ(paths->SavedNames.size(), 2);
    EXPECT_EQ(vm.Files().Count(), 3);
}

TEST_F(MouldInfoViewModelTest, AMouldSavedAMomentAgoHasNoPdfActionUntilItHasItsId)
{
    // Saved, but the list has not reloaded it yet: no id, so no folder of its own, and the
    // previous mould's files are not shown for it.
    const auto previous = StoredMould(QStringLiteral("K-0"));
    paths->Folders[previous->Id()] = {{QStringLiteral("/pdf/old.pdf"), QStringLiteral("old.pdf")}};
    Select(previous);
    // The list must hold a file first, or the empty list checked below would prove nothing.
    ASSERT_EQ(vm.Files().Count(), 1);
    // Forgets the listing made for the previous mould, so anything recorded from here on was asked
    // for the one without an id.
    paths->Listed.clear();
    auto saved = MouldViewModel::Create();
    saved->SetIsSet(true);
    pdf->Report.Documents = {{QByteArray("%PDF-1"), QStringLiteral("a.pdf")}};
    Select(saved);
    EXPECT_TRUE(vm.Files().IsEmpty());
    EXPECT_FALSE(vm.GeneratePDFCommand()->CanExecute());
    // Both methods are called directly, past the disabled command, so each needs its own check for
    // a missing id. Neither the PDF service nor the path service may be asked.
    WaitFor(vm.GeneratePDF());
    WaitFor(vm.ReloadFiles());
    EXPECT_EQ(pdf->Calls, 0);
    EXPECT_TRUE(paths->SavedNames.isEmpty());
    EXPECT_TRUE(paths->Listed.isEmpty());

    // Once the reloaded list hands over the stored mould, the report goes into its folder.
    const auto stored = StoredMould(QStringLiteral("K-1"));
    Select(stored);
    EXPECT_TRUE(vm.GeneratePDFCommand()->CanExecute());
    WaitFor(vm.GeneratePDFCommand()->ExecuteAsync());
    EXPECT_EQ(Names(vm.Files()), QStringList{QStringLiteral("a.pdf")});
    // Looks under the null id, where a report saved too early would have ended up. A missing key
    // simply gives an empty list.
    EXPECT_EQ(paths->Folders.value(QUuid()).size(), 0);
    EXPECT_EQ(paths->Folders.value(stored->Id()).size(), 1);
}

TEST_F(MouldInfoViewModelTest, AReportThatCannotBeShownIsToldToTheTechnician)
{
    paths->LaunchSucceeds = false;
    WaitFor(vm.LaunchFileCommand()->ExecuteAsync(QStringLiteral("/pdf/k-1/Bericht.pdf")));
    EXPECT_EQ(paths->Launched, QStringList{QStringLiteral("/pdf/k-1/Bericht.pdf")});
    // The toast names only the last part of the path, "Bericht.pdf", not the folder. The fake
    // records title and text joined by a bar.
    EXPECT_EQ(toasts->Toasts, QStringList{QStringLiteral("Fehler|Der PDF-Bericht Bericht.pdf konnte nicht geöffnet werden.")});
}

TEST_F(MouldInfoViewModelTest, AnOlderReloadThatAnswersLastLeavesOnlyTheCurrentMouldsFiles)
{
    const auto first = StoredMould(QStringLiteral("K-1"));
    const auto second = StoredMould(QStringLiteral("K-2"));
    paths->Folders[first->Id()] = {{QStringLiteral("/pdf/1.pdf"), QStringLiteral("1.pdf")}};
    paths->Folders[second->Id()] = {{QStringLiteral("/pdf/2.pdf"), QStringLiteral("2.pdf")}};
    // Listings now stay unanswered until released by index, which lets the test choose the order
    // of the replies.
    paths->HoldListings = true;
    Select(first);
    Select(second);
    // Both requests must be waiting before any is released: index 0 belongs to the first mould and
    // index 1 to the second.
    ASSERT_EQ(paths->HeldListings(), 2u);

    paths->ReleaseListing(1);
    // The current mould's answer has to be shown before the outdated one is let go; otherwise the
    // late reply would not have anything to overwrite.
    SpinUntil([&] { return vm.Files().Count() == 1; });
    paths->ReleaseListing(0);
    // The condition never holds, so this spins for the full limit and gives the outdated answer
    // time to arrive. Checking at once could pass before it was handled.
    SpinUntil([] { return false; }, 50);
    EXPECT_EQ(Names(vm.Files()), QStringList{QStringLiteral("2.pdf")});
}

TEST_F(MouldInfoViewModelTest, FailuresAndAnIncompleteReportAreToldToTheTechnician)
{
    const auto mould = StoredMould(QStringLiteral("K-1"));

    // A listing that fails: a toast, the form keeps the mould.
    paths->ListFailure = std::make_exception_ptr(Lumivast::Common::System::IOException(QStringLiteral("Ordner fehlt")));
    Select(mould);
    // The listing's failure may arrive after the selection returns, so the test waits for the
    // toast itself.
    SpinUntil([&] { return !toasts->Toasts.isEmpty(); });
    EXPECT_EQ(toasts->Toasts, QStringList{QStringLiteral("Fehler|Ordner fehlt")});
    EXPECT_EQ(vm.Mould(), mould);
    paths->ListFailure = nullptr;
    toasts->Toasts.clear();

    // The second of three saves fails: the first stays, no reload, a toast; the command is free.
    pdf->Report.Documents = {{QByteArray("1"), QStringLiteral("a.pdf")}, {QByteArray("2"), QStringLiteral("b.pdf")},
                             {QByteArray("3"), QStringLiteral("c.pdf")}};
    // Counted from 0, so 1 is the second save. "c.pdf" is not tried after the failure, which is
    // why only "a.pdf" is recorded.
    paths->FailSaveAt = 1;
    WaitFor(vm.GeneratePDFCommand()->ExecuteAsync());
    EXPECT_EQ(paths->SavedNames, QStringList{QStringLiteral("a.pdf")});
    EXPECT_TRUE(vm.Files().IsEmpty());
    EXPECT_EQ(toasts->Toasts, QStringList{QStringLiteral("Fehler|Der Datenträger ist voll.")});
    // A failed run must not leave the command blocked as if it were still running.
    EXPECT_TRUE(vm.GeneratePDFCommand()->CanExecute());
    paths->FailSaveAt = -1;
    // Clears only the record of saves. "a.pdf" remains in the mould's folder and therefore turns
    // up again, behind "d.pdf", in the next listing.
    paths->SavedNames.clear();
    toasts->Toasts.clear();

    // An incomplete report: what was rendered is saved and listed, then the technician is told.
    pdf->Report.Documents = {{QByteArray("1"), QStringLiteral("d.pdf")}};
    // Being incomplete is not an exception: the report still carries documents, so saving and
    // reloading go ahead and the reason is shown as a toast.
    pdf->Report.Incomplete = true;
    pdf->Report.Reason = QStringLiteral("Bild fehlt");
    WaitFor(vm.GeneratePDFCommand()->ExecuteAsync());
    EXPECT_EQ(paths->SavedNames, QStringList{QStringLiteral("d.pdf")});
    EXPECT_EQ(Names(vm.Files()), (QStringList{QStringLiteral("d.pdf"), QStringLiteral("a.pdf")}));
    EXPECT_EQ(toasts->Toasts, QStringList{QStringLiteral("Fehler|Der PDF-Bericht ist unvollständig: Bild fehlt")});
}
