#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldDetailViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"

#include "tests/Ostrel_ServiceApp.Core/support/FakeMouldServices.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

using Lumivast::Framework::Events::EventAggregator;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldDetailViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Shared::Events::SelectMouldEvent;
using namespace Ostrel_ServiceApp::Testing;

namespace {

class MouldDetailViewModelTest : public ::testing::Test
{
protected:
    std::shared_ptr<EventAggregator> ea = std::make_shared<EventAggregator>();
    MouldDetailViewModel vm{std::make_shared<FakeNavigator>(), nullptr, nullptr, ea};

    void Select(const std::shared_ptr<MouldViewModel>& mould) { ea->Publish<SelectMouldEvent>(mould); }
    void Switch() { WaitFor(vm.SwitchViewsCommand()->ExecuteAsync()); }
};

} // namespace

TEST_F(MouldDetailViewModelTest, ThePaneFollowsTheSelectionThroughItsFourStates)
{
    // No mould yet: the form is the choice, nothing to head or switch.
    EXPECT_EQ(vm.Mould(), nullptr);
    EXPECT_TRUE(vm.IsMouldInfoOpen());
    EXPECT_EQ(vm.HeaderText(), QStringLiteral(""));
    EXPECT_FALSE(vm.CanSwitchViews());

    const auto stored = MakeMould(QStringLiteral("K-1"), QStringLiteral("a"));
    Select(stored);
    EXPECT_EQ(vm.Mould(), stored);
    EXPECT_EQ(vm.HeaderText(), QStringLiteral("Kokille ansehen"));
    EXPECT_TRUE(vm.CanSwitchViews());
    EXPECT_TRUE(vm.IsMouldInfoOpen());

    Switch();
    EXPECT_FALSE(vm.IsMouldInfoOpen());
    // Another stored mould keeps the checklist frame.
    Select(MakeMould(QStringLiteral("K-2"), QStringLiteral("b")));
    EXPECT_FALSE(vm.IsMouldInfoOpen());

    // A new mould always opens the form, without the switch.
    const auto created = MouldViewModel::Create();
    Select(created);
    EXPECT_TRUE(vm.IsMouldInfoOpen());
    EXPECT_EQ(vm.HeaderText(), QStringLiteral("Neue Kokille anlegen"));
    EXPECT_FALSE(vm.CanSwitchViews());

    // Saving turns it stored in place: the header and the switch follow, the form stays.
    int headerChanges = 0;
    QObject::connect(&vm, &MouldDetailViewModel::HeaderChanged, [&] { ++headerChanges; });
    created->SetIsSet(true);
    EXPECT_EQ(headerChanges, 1);
    EXPECT_EQ(vm.HeaderText(), QStringLiteral("Kokille ansehen"));
    EXPECT_TRUE(vm.CanSwitchViews());
    EXPECT_TRUE(vm.IsMouldInfoOpen());

    // Switching twice returns to the view shown before.
    Switch();
    Switch();
    EXPECT_TRUE(vm.IsMouldInfoOpen());

    // The mould shown before no longer drives the header.
    Select(stored);
    created->SetIsSet(false);
    EXPECT_EQ(vm.HeaderText(), QStringLiteral("Kokille ansehen"));
}
