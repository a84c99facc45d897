/*
 * Checks how a log entry is turned into text of the form [severity] [file#caller@line] message,
 * and that the shared default formatter is a single object. The formatting rules are a table of
 * cases run through one parameterized test. The sharing is tested with several threads that ask
 * for the instance at about the same time.
 */
#include "Lumivast.Common/Debugging/Log/DefaultLogEntryFormatter.h"

#include "Lumivast.Common/Debugging/Log/LogEntry.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Lumivast::Common::Debugging;
using namespace Lumivast::Common::Debugging::Log;

namespace {

struct FormatCase
{
    // Becomes part of the test's name, so it must be unique in the table and consist of letters,
    // digits or underscores.
    const char* name;
    Severity severity;
    // Only what follows the last slash or backslash appears in the output, whichever of the two
    // comes last.
    QString path;
    QString caller;
    int line;
    QString message;
    QString expected;
};

class DefaultLogEntryFormatterTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(DefaultLogEntryFormatterTest, FormatsTheEntryAsOneLine)
{
    const FormatCase& c = GetParam();
    LogEntry entry(c.message, c.severity);
    entry.Caller = c.caller;
    entry.LineNumber = c.line;
    entry.Path = c.path;

    // The whole text is compared, so brackets and blanks count too, including the trailing blank
    // left by an empty message.
    EXPECT_EQ(DefaultLogEntryFormatter().Format(entry), c.expected);
}

// Null strings come out as empty text and leave the punctuation standing, as in [#M@7]. A severity
// without a name is printed as its number, 150. The last case guards against filling in the
// message too early: a later QString::arg call would replace the %1 inside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultLogEntryFormatterTest,
    ::testing::Values(
        FormatCase{"SlashPath", Severity::Info, QStringLiteral("src/SyncService"),
                   QStringLiteral("RunSync"), 120, QStringLiteral("Sync started"),
                   QStringLiteral("[Info] [SyncService#RunSync@120] Sync started")},
        FormatCase{"BackslashPath", Severity::Warning, QStringLiteral("C:\\src\\Sync\\Service"),
                   QStringLiteral("M"), 1, QStringLiteral("T"),
                   QStringLiteral("[Warning] [Service#M@1] T")},
        FormatCase{"MixedSeparators", Severity::Debug, QStringLiteral("a\\b/Service"),
                   QStringLiteral("M"), 1, QStringLiteral("T"),
                   QStringLiteral("[Debug] [Service#M@1] T")},
        FormatCase{"BareFileName", Severity::Trace, QStringLiteral("Service"), QStringLiteral("M"),
                   1, QStringLiteral("T"), QStringLiteral("[Trace] [Service#M@1] T")},
        FormatCase{"NullPath", Severity::Error, QString(), QStringLiteral("M"), 7,
                   QStringLiteral("T"), QStringLiteral("[Error] [#M@7] T")},
        FormatCase{"NonMemberSeverity", static_cast<Severity>(150), QStringLiteral("f"),
                   QStringLiteral("M"), 7, QStringLiteral("T"), QStringLiteral("[150] [f#M@7] T")},
        FormatCase{"NullMessageAndCaller", Severity::Info, QStringLiteral("f"), QString(), -1,
                   QString(), QStringLiteral("[Info] [f#@-1] ")},
        FormatCase{"PlaceholdersInTheMessageStayLiteral", Severity::Info, QStringLiteral("f"),
                   QStringLiteral("M"), 3, QStringLiteral("100% of %1 {0}"),
                   QStringLiteral("[Info] [f#M@3] 100% of %1 {0}")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultLogEntryFormatter, DefaultInstanceIsOneSharedInstanceForEveryThread)
{
    // Sized before the threads start, so the vector does not reallocate and each thread writes a
    // slot of its own without a lock.
    std::vector<const ILogEntryFormatter*> seen(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = DefaultLogEntryFormatter::DefaultInstance().get(); });
    // Joining comes before reading: it makes the threads' writes visible here.
    for (auto& thread : threads)
        thread.join();
    for (const auto* formatter : seen)
        EXPECT_EQ(formatter, DefaultLogEntryFormatter::DefaultInstance().get());
    // One slot is enough, since the loop has shown that the slots are all equal.
    EXPECT_NE(seen[0], nullptr);
}

} // namespace
