/*
 * Drives content loaders through scripted loads and checks both the value each task yields and the
 * load state that observers see. A test queues a Load with Script, calls LoadContent, then opens
 * the load's gate, so it decides when and in which order loads finish. Failed, cancelled and
 * superseded loads do not throw to the caller: they yield a default value, and a failure shows in
 * the state. Fixture ties a delegate, a loader and the recorded state events together, while
 * NumberLoader covers a loader without a delegate.
 */
#include "Lumivast.ContentModel/Loading/DelegatingContentLoader.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "Lumivast.ContentModel/Loading/BaseContentLoader.h"
#include "Lumivast.ContentModel/Loading/IContentLoaderDelegate.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"
#include "tests/support/AsyncTest.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

using Lumivast::Common::Debugging::Severity;
using Lumivast::Common::Debugging::Testing::LogCapture;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::ExceptionMessage;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Common::Threading::TaskCompletionSource;
using Lumivast::ContentModel::Loading::BaseContentLoader;
using Lumivast::ContentModel::Loading::DelegatingContentLoader;
using Lumivast::ContentModel::Loading::ErrorDescription;
using Lumivast::ContentModel::Loading::ErrorDescriptionPointer;
using Lumivast::ContentModel::Loading::IContentLoaderDelegate;
using Lumivast::ContentModel::Loading::ILoadStateInfo;
using Lumivast::ContentModel::Loading::LoadingStates;
using Lumivast::ContentModel::Loading::LoadStateEventArgs;
using Lumivast::Testing::WaitFor;

namespace {

// One scripted load: it waits for its gate (or, honouring its token, ends cancelled), then
// yields its content or fails.
struct Load
{
    QString content;
    bool fail = false;
    bool honourToken = true;
    // Opened by the test with a result, or cancelled through the token; until then RunLoad stays
    // suspended.
    TaskCompletionSource<void> gate;
};

// Both parameters are taken by value, so the coroutine keeps the load and the token alive for as
// long as it is suspended.
QCoro::Task<QString> RunLoad(std::shared_ptr<Load> load, std::stop_token token)
{
    // A stop_callback can be neither copied nor moved, so it is built in place, and only when the
    // token counts. It stays registered until the coroutine ends; if stop was requested before, it
    // runs during emplace and the gate is cancelled before the wait begins.
    std::optional<std::stop_callback<std::function<void()>>> cancel;
    if (load->honourToken)
        cancel.emplace(token, std::function<void()>([gate = load->gate]() mutable { gate.TrySetCanceled(); }));
    co_await load->gate.Task();
    // Checked after the gate, so a failing load also stays in flight until the test lets it go.
    if (load->fail)
        throw InvalidOperationException(QStringLiteral("no disk"));
    co_return load->content;
}

class Delegate : public IContentLoaderDelegate<QString>
{
public:
    // The returned load is shared with the queue, so a test can still change it after queuing it.
    // The nth script answers the nth call of DoLoadContent, so script before loading.
    std::shared_ptr<Load> Script(QString content)
    {
        auto load = std::make_shared<Load>();
        load->content = std::move(content);
        loads.push_back(load);
        return load;
    }

    QCoro::Task<QString> DoLoadContent(std::stop_token token) override
    {
        // Takes the next load at the moment of the call, so scripts match loads in start order,
        // not in finishing order. With no script left, at() throws std::out_of_range.
        return RunLoad(loads.at(started++), std::move(token));
    }
    bool HasAnyContent(const QString& content) override { return !content.isEmpty(); }
    ErrorDescriptionPointer ErrorDescriptionForException(const std::exception_ptr& exception,
                                                         const QString& purpose) override
    {
        if (builderFails)
            throw InvalidOperationException(QStringLiteral("builder broke"));
        return std::make_shared<const ErrorDescription>(QStringLiteral("Loading failed"),
                                                        purpose + QStringLiteral(": ") + ExceptionMessage(exception),
                                                        exception);
    }

    std::vector<std::shared_ptr<Load>> loads;
    std::size_t started = 0;
    bool builderFails = false;
};

struct Fixture
{
    // Runs after all members are set up, although it stands first. The handler captures this, so a
    // Fixture must stay where it was built.
    Fixture()
    {
        QObject::connect(state.get(), &ILoadStateInfo::LoadingStateChanged,
                         [this](const LoadStateEventArgs& args) { states.push_back(args.State); });
    }

    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    // Declaration order matters: the loader is built from the delegate, and the state is taken
    // from the loader.
    DelegatingContentLoader<QString> loader{delegate};
    std::shared_ptr<ILoadStateInfo> state = loader.LoadStateInfo();
    std::vector<LoadingStates> states;
};

TEST(ContentLoaderTest, FirstAndSecondLoad)
{
    Fixture f;
    auto first = f.delegate->Script(QStringLiteral("mould"));
    auto loading = f.loader.LoadContent({});
    EXPECT_TRUE(f.state->IsInitiallyLoading());
    EXPECT_FALSE(f.state->IsLoadingAgain());
    first->gate.SetResult();
    EXPECT_EQ(WaitFor(std::move(loading)), "mould");
    EXPECT_TRUE(f.state->HasLoaded());
    EXPECT_TRUE(f.state->HasLoadedBefore());
    EXPECT_TRUE(f.state->HasContent());

    auto second = f.delegate->Script(QStringLiteral(""));
    auto reloading = f.loader.LoadContent({});
    // The state already shows the reload when LoadContent returns, while the gate is still closed.
    EXPECT_TRUE(f.state->IsLoadingAgain());
    EXPECT_TRUE(f.state->HasContent()); // the earlier answer, until this load has finished
    second->gate.SetResult();
    EXPECT_EQ(WaitFor(std::move(reloading)), "");
    EXPECT_TRUE(f.state->IsEmpty());
    EXPECT_FALSE(f.state->HasContent());
    EXPECT_EQ(f.states, (std::vector{LoadingStates::Loading, LoadingStates::Loaded, LoadingStates::Loading,
                                     LoadingStates::Loaded}));
}

TEST(ContentLoaderTest, ANewerLoadSupersedesTheLoadInFlight)
{
    struct Case
    {
        const char* name;
        bool firstHonoursToken;
    };
    for (const Case& c : {Case{"HonoursToken", true}, Case{"EndsAfterTheNewerLoad", false}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto first = f.delegate->Script(QStringLiteral("old"));
        first->honourToken = c.firstHonoursToken;
        auto second = f.delegate->Script(QStringLiteral("new"));

        auto superseded = f.loader.LoadContent({});
        auto current = f.loader.LoadContent({});
        second->gate.SetResult();
        EXPECT_EQ(WaitFor(std::move(current)), "new");
        // In the first case the newer load has already cancelled this gate and the call changes
        // nothing, hence the Try form. In the second case the old load finishes only now, after
        // the newer one, and its "old" must be dropped.
        first->gate.TrySetResult();
        EXPECT_TRUE(WaitFor(std::move(superseded)).isNull());
        // The superseded load neither writes the state nor puts it back to Loading.
        EXPECT_EQ(f.states, (std::vector{LoadingStates::Loading, LoadingStates::Loaded}));
        EXPECT_TRUE(f.state->HasLoaded());
    }
}

TEST(ContentLoaderTest, FailureIsDescribedInTheState)
{
    LogCapture log;
    Fixture f;
    f.delegate->Script(QStringLiteral("x"))->fail = true;
    auto loading = f.loader.LoadContent({});
    f.delegate->loads[0]->gate.SetResult();
    EXPECT_TRUE(WaitFor(std::move(loading)).isNull());

    EXPECT_TRUE(f.state->HasError());
    ASSERT_NE(f.state->Error(), nullptr);
    EXPECT_EQ(f.state->Error()->Title(), "Loading failed");
    // The delegate joins the purpose it is given, "loading", and the exception's text, "no disk",
    // with a colon and a space.
    EXPECT_EQ(f.state->Error()->Message(), "loading: no disk");
    bool logged = false;
    for (const auto& entry : log.Entries())
        logged |= entry.Severity == Severity::Error && entry.Caller == "HandleLoadException"
                  && entry.Message.contains("no disk");
    EXPECT_TRUE(logged);

    // The next load forgets the description when it starts its work.
    auto next = f.delegate->Script(QStringLiteral("y"));
    auto reloading = f.loader.LoadContent({});
    EXPECT_TRUE(f.state->IsLoading());
    EXPECT_EQ(f.state->Error(), nullptr);
    next->gate.SetResult();
    EXPECT_EQ(WaitFor(std::move(reloading)), "y");
}

TEST(ContentLoaderTest, FailingDescriptionBuilderStillEndsInError)
{
    LogCapture log;
    Fixture f;
    f.delegate->builderFails = true;
    f.delegate->Script(QStringLiteral("x"))->fail = true;
    auto loading = f.loader.LoadContent({});
    f.delegate->loads[0]->gate.SetResult();
    (void)WaitFor(std::move(loading));

    // Two failures meet here: the message carries the builder's "builder broke", while Exception()
    // still holds the load's own "no disk".
    const ErrorDescriptionPointer error = f.state->Error();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(f.state->HasError());
    EXPECT_EQ(error->Title(), ErrorDescription::DefaultErrorTitle);
    EXPECT_EQ(error->Message(), "An error occured while creating an error description: builder broke");
    EXPECT_EQ(ExceptionMessage(error->Exception()), "no disk");
    bool logged = false;
    for (const auto& entry : log.Entries())
        logged |= entry.Severity == Severity::Error
                  && entry.Message.startsWith("An exception occured while creating an error description: ")
                  && entry.Message.contains("builder broke");
    EXPECT_TRUE(logged);

    // The text is static and so shared by all delegating loaders of this content type; the test
    // puts the default back at its end, or later tests would see this one. {0} becomes the
    // builder's message.
    DelegatingContentLoader<QString>::SetExceptionWhileErrorDescriptionCreationMessage(QStringLiteral("Sorry ({0})"));
    f.delegate->Script(QStringLiteral("x"))->fail = true;
    auto again = f.loader.LoadContent({});
    f.delegate->loads[1]->gate.SetResult();
    (void)WaitFor(std::move(again));
    EXPECT_EQ(f.state->Error()->Message(), "Sorry (builder broke)");
    DelegatingContentLoader<QString>::SetExceptionWhileErrorDescriptionCreationMessage(
        QStringLiteral("An error occured while creating an error description: {0}"));
}

TEST(ContentLoaderTest, DisposeCancelsTheLoadAndLeavesTheStateLoading)
{
    Fixture f;
    f.delegate->Script(QStringLiteral("x"));
    auto loading = f.loader.LoadContent({});
    f.loader.Dispose();
    EXPECT_TRUE(WaitFor(std::move(loading)).isNull());
    EXPECT_TRUE(f.state->IsLoading());

    // After Dispose the loader still takes a new load; this one is ended by the caller's own
    // token, with the same result: a null string and a state that stays at Loading.
    std::stop_source caller;
    f.delegate->Script(QStringLiteral("y"));
    auto cancelled = f.loader.LoadContent(caller.get_token());
    caller.request_stop();
    EXPECT_TRUE(WaitFor(std::move(cancelled)).isNull());
    EXPECT_TRUE(f.state->IsLoading());
}

// The base's own answers: content is what differs from the default, a failure is described by
// its message.
class NumberLoader : public BaseContentLoader<int>
{
public:
    int next = 0;

protected:
    // Copies next into the coroutine when the load starts, so a later change of next does not
    // touch a running load.
    QCoro::Task<int> DoLoadContent(std::stop_token) override { return Yield(next); }

private:
    static QCoro::Task<int> Yield(int value)
    {
        if (value < 0)
            throw InvalidOperationException(QStringLiteral("negative"));
        co_return value;
    }
};

TEST(ContentLoaderTest, BaseLoaderDefaults)
{
    NumberLoader loader;
    const auto state = loader.LoadStateInfo();
    EXPECT_EQ(WaitFor(loader.LoadContent({})), 0);
    EXPECT_TRUE(state->IsEmpty());
    loader.next = 5;
    EXPECT_EQ(WaitFor(loader.LoadContent({})), 5);
    EXPECT_TRUE(state->HasContent());
    loader.next = -1;
    // A failed load yields 0 as well, the same value as the first load; only the state shows that
    // this one ended in an error.
    EXPECT_EQ(WaitFor(loader.LoadContent({})), 0);
    ASSERT_NE(state->Error(), nullptr);
    EXPECT_EQ(state->Error()->Title(), "An error occured");
    EXPECT_EQ(state->Error()->Message(), "negative");
}

TEST(ContentLoaderTest, NullDelegateIsRejected)
{
    try {
        DelegatingContentLoader<QString> loader(nullptr);
        FAIL() << "no exception";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName().toStdString(), "loaderDelegate");
    }
}

} // namespace
