/*
 * Checks which notifications a load state object sends and how its flags follow from the state
 * changes, the content flag and the error it was given. Recorder keeps the signals as strings in
 * arrival order, and StateChange builds the sequence expected for one state change. The flags
 * depend on history as well as on the current state, so the steps of a test build on each other.
 * The last two tests cover handlers that throw: a failure in a property signal is logged and the
 * rest goes on, one in LoadingStateChanged reaches the caller.
 */
#include "Lumivast.ContentModel/Loading/DefaultLoadStateInfo.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/Loading/ErrorDescription.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Lumivast::Common::Debugging::Severity;
using Lumivast::Common::Debugging::Testing::LogCapture;
using Lumivast::ContentModel::Loading::DefaultLoadStateInfo;
using Lumivast::ContentModel::Loading::ErrorDescription;
using Lumivast::ContentModel::Loading::LoadingStates;
using Lumivast::ContentModel::Loading::LoadStateEventArgs;

namespace {

// The order is part of the test: a state change announces these ten names in exactly this order,
// including those whose value did not change, such as HasLoaded on the first step to Loading.
const QStringList StateNames{"State",     "IsLoading",       "IsInitiallyLoading", "IsLoadingAgain", "HasLoaded",
                             "HasLoadedBefore", "HasError", "HasContent",         "IsEmpty",        "Error"};

// Records every notification in order; the end of a state change as "LoadingStateChanged(n)".
struct Recorder
{
    // The handlers capture this, so a Recorder must not be copied or moved once it is connected.
    explicit Recorder(DefaultLoadStateInfo& info)
    {
        QObject::connect(&info, &DefaultLoadStateInfo::PropertyChanged,
                         [this](const QString& name) { names.push_back(name); });
        QObject::connect(&info, &DefaultLoadStateInfo::LoadingStateChanged, [this](const LoadStateEventArgs& args) {
            names.push_back(QStringLiteral("LoadingStateChanged(%1)").arg(static_cast<int>(args.State)));
        });
        QObject::connect(&info, &DefaultLoadStateInfo::IsEmptyChanged, [this] { ++isEmptySignals; });
    }
    // Hands out the names and leaves the list empty, so each check sees only what came after the
    // previous one.
    QStringList Take() { return std::exchange(names, {}); }

    QStringList names;
    int isEmptySignals = 0;
};

QStringList StateChange(LoadingStates state)
{
    return StateNames + QStringList{QStringLiteral("LoadingStateChanged(%1)").arg(static_cast<int>(state))};
}

TEST(DefaultLoadStateInfoTest, NotifiesEveryChangeInItsOrder)
{
    DefaultLoadStateInfo info;
    Recorder recorder(info);

    info.SetState(LoadingStates::Loading);
    EXPECT_EQ(recorder.Take(), StateChange(LoadingStates::Loading));
    info.SetState(LoadingStates::Loading);
    EXPECT_TRUE(recorder.Take().isEmpty());

    info.SetHasContent(true);
    EXPECT_EQ(recorder.Take(), (QStringList{"HasContent", "IsEmpty"}));
    info.SetHasContent(true);
    EXPECT_TRUE(recorder.Take().isEmpty());

    // Clearing an error that is not there is silent and does not leave Loading.
    info.SetError(nullptr);
    EXPECT_TRUE(recorder.Take().isEmpty());
    EXPECT_EQ(info.State(), LoadingStates::Loading);

    const auto error = ErrorDescription::FromException(std::make_exception_ptr(std::runtime_error("disk")));
    // SetError moves the state to Error by itself, so a complete state change is announced without
    // a SetState call.
    info.SetError(error);
    EXPECT_EQ(recorder.Take(), StateChange(LoadingStates::Error));
    EXPECT_EQ(info.Error(), error);
    info.SetError(error); // already in Error: nothing more
    EXPECT_TRUE(recorder.Take().isEmpty());
    // IsEmpty was announced by the step to Loading, by the first SetHasContent(true) and by the
    // step to Error; the repeated calls added none.
    EXPECT_EQ(recorder.isEmptySignals, 3);
}

TEST(DefaultLoadStateInfoTest, DerivedPropertiesFollowTheHistory)
{
    struct Step
    {
        const char* name;
        std::function<void(DefaultLoadStateInfo&)> change;
        // IsLoading, IsInitiallyLoading, IsLoadingAgain, HasLoaded, HasLoadedBefore, HasError, HasContent, IsEmpty
        std::vector<bool> expected;
    };
    const Step steps[] = {
        {"Fresh", [](DefaultLoadStateInfo&) {}, {false, false, false, false, false, false, false, false}},
        {"DataBeforeAnyLoadCountsNot", [](DefaultLoadStateInfo& i) { i.SetHasContent(true); },
         {false, false, false, false, false, false, false, false}},
        {"FirstLoad", [](DefaultLoadStateInfo& i) { i.SetState(LoadingStates::Loading); },
         {true, true, false, false, false, false, false, false}},
        {"Loaded", [](DefaultLoadStateInfo& i) { i.SetState(LoadingStates::Loaded); },
         {false, false, false, true, true, false, true, false}},
        {"LoadingAgainKeepsContent", [](DefaultLoadStateInfo& i) { i.SetState(LoadingStates::Loading); },
         {true, false, true, false, true, false, true, false}},
        {"LoadedEmpty",
         [](DefaultLoadStateInfo& i) {
             // The content flag is withdrawn while still loading, so IsEmpty is true once the
             // state is Loaded.
             i.SetHasContent(false);
             i.SetState(LoadingStates::Loaded);
         },
         {false, false, false, true, true, false, false, true}},
        {"ErrorAfterSuccess",
         [](DefaultLoadStateInfo& i) {
             // HasLoadedBefore survives the failure, but IsEmpty goes back to false although the
             // content flag is still false.
             i.SetError(ErrorDescription::FromException(std::make_exception_ptr(std::runtime_error("x"))));
         },
         {false, false, false, false, true, true, false, false}},
    };
    // One object goes through all steps, so their order matters: the content set in the second
    // step shows up as HasContent only at Loaded, two steps later.
    DefaultLoadStateInfo info;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(info);
        const std::vector<bool> actual{info.IsLoading(),       info.IsInitiallyLoading(), info.IsLoadingAgain(),
                                       info.HasLoaded(),       info.HasLoadedBefore(),    info.HasError(),
                                       info.HasContent(),      info.IsEmpty()};
        EXPECT_EQ(actual, step.expected);
    }
}

TEST(DefaultLoadStateInfoTest, FailingPropertyHandlerIsLoggedAndSkipped)
{
    LogCapture log;
    DefaultLoadStateInfo info;
    Recorder recorder(info);
    QObject::connect(&info, &DefaultLoadStateInfo::IsLoadingChanged, [] { throw std::runtime_error("handler broke"); });

    info.SetState(LoadingStates::Loading);
    // "IsLoading" never reached the name signal, every other notification did.
    QStringList expected = StateChange(LoadingStates::Loading);
    // The typed signal comes before the name signal, so its exception costs just this one name.
    expected.removeOne(QStringLiteral("IsLoading"));
    EXPECT_EQ(recorder.Take(), expected);
    int logged = 0;
    for (const auto& entry : log.Entries()) {
        if (entry.Severity == Severity::Debug && entry.Message.contains("Error while raising property changed event: ")
            && entry.Message.contains("handler broke")) {
            ++logged;
            EXPECT_EQ(entry.Caller.toStdString(), "RaisePropertyChanged");
        }
    }
    EXPECT_EQ(logged, 1);
}

TEST(DefaultLoadStateInfoTest, FailingLoadingStateHandlerReachesTheCaller)
{
    DefaultLoadStateInfo info;
    QObject::connect(&info, &DefaultLoadStateInfo::LoadingStateChanged,
                     [](const LoadStateEventArgs&) { throw std::runtime_error("state handler broke"); });
    // The new state is stored before the signal goes out, so it holds even though SetState throws.
    EXPECT_THROW(info.SetState(LoadingStates::Loaded), std::runtime_error);
    EXPECT_TRUE(info.HasLoadedBefore());
}

} // namespace
