/*
 * Checks how the view model base derives its loading flag from a signal and what it does when
 * built without services. A small signal source feeds the flag through a subclass that passes the
 * connection on to the base. Because the source signals on every call, filtering out repeated
 * values is left to the view model.
 */
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

#include <gtest/gtest.h>

using Ostrel_ServiceApp::Core::Shared::ViewModels::ViewModelBase;

namespace {

// A source of the running state, as a command would be.
class RunningSource : public QObject
{
    Q_OBJECT
public:
    void Set(bool value) { emit runningChanged(value); }
signals:
    void runningChanged(bool running);
};

class LoadingViewModel : public ViewModelBase
{
public:
    LoadingViewModel()
        : ViewModelBase(nullptr, nullptr, nullptr, nullptr)
    {
    }
    // The current value is passed along because a signal reports only later changes; without it a
    // source that is already running would show as idle.
    void Connect(const RunningSource& source, bool current)
    {
        ConnectIsLoading(&source, &RunningSource::runningChanged, current);
    }
};

} // namespace

TEST(ViewModelBaseTest, IsLoadingIsFalseUntilAnObservableFeedsItAndNotifiesOnChangesOnly)
{
    LoadingViewModel viewModel;
    EXPECT_FALSE(viewModel.IsLoading());
    EXPECT_FALSE(viewModel.property("isLoading").toBool());
    int changes = 0;
    QObject::connect(&viewModel, &ViewModelBase::isLoadingChanged, [&changes] { ++changes; });

    RunningSource first;
    viewModel.Connect(first, false);
    first.Set(true);
    first.Set(true);
    EXPECT_TRUE(viewModel.IsLoading());
    first.Set(false);
    // Of the values true, true, false only the first and the last differ from the flag before
    // them, which gives two notifications.
    EXPECT_EQ(changes, 2);

    // Another source replaces the first one.
    RunningSource second;
    viewModel.Connect(second, true);
    EXPECT_TRUE(viewModel.IsLoading());
    // If the first source were still connected, this would switch the flag off although the second
    // one is running.
    first.Set(false);
    EXPECT_TRUE(viewModel.IsLoading());
    second.Set(false);
    EXPECT_FALSE(viewModel.IsLoading());
}

TEST(ViewModelBaseTest, KeepsTheServicesItWasGivenAndItsHooksDoNothing)
{
    LoadingViewModel viewModel;
    EXPECT_EQ(viewModel.NavigationService(), nullptr);
    EXPECT_EQ(viewModel.UserService(), nullptr);
    EXPECT_EQ(viewModel.MapperService(), nullptr);
    EXPECT_EQ(viewModel.EventAggregator(), nullptr);
    viewModel.OnNavigatedTo({{QStringLiteral("NavigateFrom"), QStringLiteral("Login")}});
    viewModel.OnNavigatedFrom({});
    viewModel.Destroy();
    EXPECT_FALSE(viewModel.IsLoading());
}

#include "ViewModelBaseTest.moc"
