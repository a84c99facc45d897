/*
 * Feeds lists of exceptions to SynchronizationErrorLog and compares the lines that reach the
 * logger. The fixture swaps the global log target for one in memory and puts the old one back
 * afterwards; Lines then reads the messages in the order they were logged. The tests cover the cap
 * on logged errors, the skipping of cancellations, the unfolding of aggregates and the layout of
 * HTTP failures.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationErrorLog.h"

#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationProcessException.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {

using Common::Debugging::Logger;
using Common::Debugging::Log::InMemoryLogTarget;
using Common::System::Exception;
using Common::System::OperationCanceledException;

class SynchronizationErrorLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old target has to be fetched before SetTarget replaces it, or TearDown could not
        // restore it.
        _previous = Logger::Target();
        _target = std::make_shared<InMemoryLogTarget>(1000);
        Logger::SetTarget(_target);
    }
    // Runs even after a failed ASSERT, so later tests in the process do not log into this
    // fixture's target.
    void TearDown() override { Logger::SetTarget(_previous); }

    // Also checks that each entry names LogExceptions as its caller, so a line logged under
    // another name fails the test that reads it.
    [[nodiscard]] QStringList Lines() const
    {
        QStringList lines;
        for (const auto& entry : _target->Entries()) {
            EXPECT_EQ(entry.Caller, QStringLiteral("LogExceptions"));
            lines << entry.Message;
        }
        return lines;
    }

    // Numbers the messages from 0, so Errors(2) gives "failure 0" and "failure 1". The exceptions
    // are wrapped without being thrown.
    static std::vector<std::exception_ptr> Errors(int count)
    {
        std::vector<std::exception_ptr> errors;
        for (int i = 0; i < count; ++i)
            errors.push_back(std::make_exception_ptr(Exception(QStringLiteral("failure %1").arg(i))));
        return errors;
    }

    std::shared_ptr<Common::Debugging::Log::ILogTarget> _previous;
    std::shared_ptr<InMemoryLogTarget> _target;
};

} // namespace

// The cap is checked on both sides of its boundary, as the closing line appears only from the
// 101st error on.
TEST_F(SynchronizationErrorLogTest, LogsAtMostOneHundredAndOneErrorsThenTheClosingLine)
{
    // The closing line is not included in lines. 101 errors give 101 lines plus the closing one,
    // 102 in all; 150 errors give the same 102, and the last 49 errors are dropped.
    struct Case
    {
        int errors;
        int lines;
        bool closing;
    };
    for (const Case c : {Case{100, 100, false}, Case{101, 101, true}, Case{150, 101, true}}) {
        // A new target for each case, so that the count starts at zero again.
        _target = std::make_shared<InMemoryLogTarget>(1000);
        Logger::SetTarget(_target);
        SynchronizationErrorLog::LogExceptions(Errors(c.errors));
        const QStringList lines = Lines();
        // Has to be fatal, because first() and last() below need a list that is not empty.
        ASSERT_EQ(lines.size(), c.lines + (c.closing ? 1 : 0)) << c.errors;
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Error in Sync [0]! ")));
        EXPECT_TRUE(lines.first().contains(QStringLiteral("failure 0")));
        // Compares two booleans, so it also fails if the closing line shows up after just 100
        // errors.
        EXPECT_EQ(lines.last() == QStringLiteral("More than 100 Errors in Sync! Not logging more. Fix these first..."),
                  c.closing);
    }
}

// A cancellation is recognised directly and as the inner exception of a process exception.
TEST_F(SynchronizationErrorLogTest, CancellationsAreNotLoggedNorCounted)
{
    const auto cancelled = std::make_exception_ptr(OperationCanceledException());
    const auto wrapped = std::make_exception_ptr(
        Exceptions::SynchronizationProcessException(QStringLiteral("wrapped"), cancelled));
    // Same type as the wrapped one but without an inner exception, which shows that the cause
    // decides and not the wrapper.
    const auto bare = std::make_exception_ptr(Exceptions::SynchronizationProcessException(QStringLiteral("bare")));
    SynchronizationErrorLog::LogExceptions({cancelled, wrapped, bare});
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 1);
    // The bare exception is third in the list yet gets index 0, so skipped cancellations use up no
    // number.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Error in Sync [0]! ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("bare")));
}

// An aggregate takes one header line with its own message, followed by one line for each child
// that is not a cancellation.
TEST_F(SynchronizationErrorLogTest, AggregatesAreUnfoldedWithoutTheirCancellations)
{
    const auto aggregate = std::make_exception_ptr(Common::System::AggregateException(
        QStringLiteral("several"),
        {std::make_exception_ptr(Exception(QStringLiteral("one"))), std::make_exception_ptr(OperationCanceledException()),
         std::make_exception_ptr(Exception(QStringLiteral("three")))}));
    SynchronizationErrorLog::LogExceptions({aggregate});
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Error in Sync [0] (Aggregate): several")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  Child of Aggregate [0.0]! ")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("one")));
    // "three" is the third child but is labelled 0.1: the first number is the index of the error,
    // the second counts only the children that are logged.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("  Child of Aggregate [0.1]! ")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("three")));
}

// The reply body, the status and the address of the request are logged, each on a line of its own.
TEST_F(SynchronizationErrorLogTest, ApiFailuresAreLoggedWithTheirReplyButNoRequestHeaders)
{
    auto request = std::make_shared<Common::Net::Http::HttpRequest>(Common::Net::Http::HttpMethod::Get(),
                                                                    QUrl(QStringLiteral("https://host/api/x/sync")));
    // Set only so that the last check has a header value to look for in the output.
    request->Headers.Add(QStringLiteral("Authorization"), QStringLiteral("Bearer secret-token"));
    auto response = std::make_shared<Common::Net::Http::HttpResponse>(404);
    // The address in the last line is taken from the request, so the response has to be linked to
    // it.
    response->RequestMessage = request;
    SynchronizationErrorLog::LogExceptions(
        {std::make_exception_ptr(Common::Net::Http::ApiException(response, QStringLiteral("not there")))});
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ApiException:")));
    EXPECT_EQ(lines[1], QStringLiteral("not there"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Response: StatusCode: 404")));
    EXPECT_EQ(lines[4], QStringLiteral("Request URI: https://host/api/x/sync"));
    // Searches all lines joined together, so the header value may not turn up in any of them.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("secret-token")));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
