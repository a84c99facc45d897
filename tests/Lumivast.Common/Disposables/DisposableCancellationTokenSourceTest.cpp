/*
 * Checks a disposable owner of a std::stop_source: disposing it, directly, by leaving scope or
 * through the IDisposable interface, requests a stop. The source is either created inside, given
 * to the constructor or wrapped by the Disposable extension. Copies of a stop source share one
 * stop state, so the tests watch the effect through a source or token they kept outside.
 */
#include "Lumivast.Common/Disposables/DisposableCancellationTokenSource.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Disposables/CancellationTokenSourceExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::ObjectDisposedException;
using Lumivast::Common::Disposables::CancellationTokenSourceExtensions;
using Lumivast::Common::Disposables::Disposable;
using Lumivast::Common::Disposables::IDisposable;
using Lumivast::Common::Disposables::DisposableCancellationTokenSource;

namespace {

TEST(DisposableCancellationTokenSource, DisposeCancelsOnceAndDropsTheSource)
{
    DisposableCancellationTokenSource source;
    // Taken before Dispose because Token throws afterwards. The token itself stays usable, as it
    // shares the stop state.
    const auto token = source.Token();
    int callbacks = 0;
    // Stop callbacks run on the thread that requests the stop, so the count can be read right
    // after Dispose without waiting.
    std::stop_callback counter(token, [&callbacks]() { ++callbacks; });
    EXPECT_FALSE(token.stop_requested());

    source.Dispose();
    EXPECT_TRUE(token.stop_requested());
    EXPECT_THROW((void)source.Token(), ObjectDisposedException);
    source.Dispose(); // harmless
    EXPECT_EQ(callbacks, 1);
}

TEST(DisposableCancellationTokenSource, WrapsAGivenSourceWhoseEarlierCancellationStands)
{
    std::stop_source cancelled;
    int callbacks = 0;
    std::stop_callback counter(cancelled.get_token(), [&callbacks]() { ++callbacks; });
    // The callback fires here, so the count is already 1 before the source is wrapped.
    cancelled.request_stop();
    {
        auto wrapped = Disposable(cancelled);
        EXPECT_TRUE(wrapped.Token().stop_requested());
    } // disposed here: the source stays cancelled, nothing is requested again
    EXPECT_EQ(callbacks, 1);

    // The wrapper below shares its stop state with live, so the end of the scope shows up here as
    // a stop request.
    std::stop_source live;
    {
        DisposableCancellationTokenSource wrapped(live);
        EXPECT_FALSE(live.stop_requested());
    }
    EXPECT_TRUE(live.stop_requested());
}

TEST(DisposableCancellationTokenSource, AMovedSourceCancelsOnlyFromItsNewOwner)
{
    // The optional allows the moved-from object to be destroyed early, while second is still
    // alive.
    std::optional<DisposableCancellationTokenSource> first(std::in_place);
    const auto token = first->Token();
    DisposableCancellationTokenSource second(std::move(*first));
    // The destructor of the moved-from object must not cancel, since the source now belongs to
    // second.
    first.reset();
    EXPECT_FALSE(token.stop_requested());
    second.Dispose();
    EXPECT_TRUE(token.stop_requested());
}

TEST(DisposableCancellationTokenSource, DisposedThroughTheDisposableContractCancelsItsSource)
{
    std::stop_source source;
    // The temporary from the extension is moved into the shared object and then destroyed; the
    // next check shows that its end does not cancel the source.
    const std::shared_ptr<IDisposable> disposable =
        std::make_shared<DisposableCancellationTokenSource>(
            CancellationTokenSourceExtensions::Disposable(source));
    EXPECT_FALSE(source.stop_requested());
    disposable->Dispose();
    EXPECT_TRUE(source.stop_requested());
    disposable->Dispose();
}

TEST(DisposableCancellationTokenSource, RejectsASourceWithoutStopState)
{
    // The constructor and the extension must reject such a source with the same exception and
    // parameter name.
    for (const bool viaExtension : {false, true}) {
        try {
            // A source built with std::nostopstate has nothing to stop: its tokens could never
            // report a request.
            if (viaExtension)
                (void)Disposable(std::stop_source(std::nostopstate));
            else
                DisposableCancellationTokenSource wrapped{std::stop_source(std::nostopstate)};
            ADD_FAILURE() << "a source without stop state must be rejected";
        } catch (const ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), QStringLiteral("tokenSource"));
        }
    }
}

} // namespace
