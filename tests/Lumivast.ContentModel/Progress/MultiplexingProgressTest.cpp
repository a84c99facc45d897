/*
 * Checks the progress object that passes each report to several sinks in turn, and Combine, which
 * joins two sinks into one. The sinks of a test write to one log, so comparing it checks the order
 * of calls across sinks as well as the values. Combine adds to an existing multiplexer in place,
 * so its result can be one of its arguments.
 */
#include "Lumivast.ContentModel/Progress/MultiplexingProgress.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::ContentModel::Progress::IProgress;
using Lumivast::ContentModel::Progress::MultiplexingProgress;

namespace {

using Sink = std::shared_ptr<IProgress<int>>;
using Multiplexer = MultiplexingProgress<int>;

// Notes "<name>:<value>" in a log shared by all sinks of a test; optionally runs `onReport`.
class NamedSink : public IProgress<int>
{
public:
    // The log is kept by reference and must outlive the sink.
    NamedSink(
        std::string name, std::vector<std::string>& log, std::function<void(int)> onReport = {})
        : _name(std::move(name))
        , _log(log)
        , _onReport(std::move(onReport))
    { }
    void Report(const int& value) override
    {
        // Logged before the callback runs, so a sink that throws still shows that it was reached.
        _log.push_back(_name + ":" + std::to_string(value));
        if (_onReport)
            _onReport(value);
    }

private:
    std::string _name;
    std::vector<std::string>& _log;
    std::function<void(int)> _onReport;
};

TEST(MultiplexingProgress, ReportsToEverySinkInOrderAndStopsAtOneThatThrows)
{
    std::vector<std::string> log;
    auto a = std::make_shared<NamedSink>("a", log);
    auto failing = std::make_shared<NamedSink>("failing", log, [](int value) {
        if (value == 2)
            throw InvalidOperationException(QStringLiteral("sink failed"));
    });
    auto c = std::make_shared<NamedSink>("c", log);
    Multiplexer multiplexer{a, failing, c};
    multiplexer.Report(1);
    EXPECT_THROW(multiplexer.Report(2), InvalidOperationException);
    // The value 1 reaches all three sinks. For 2 the middle sink logs and then throws, so `c`
    // never sees it and the exception leaves Report.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "failing:1", "c:1", "a:2", "failing:2"}));
}

TEST(MultiplexingProgress, RefusesAbsentSinks)
{
    std::vector<std::string> log;
    try {
        Multiplexer multiplexer{std::make_shared<NamedSink>("a", log), nullptr};
        FAIL() << "an absent sink must be refused";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("progresses"));
    }
}

TEST(MultiplexingProgress, CombinePicksOrBuildsOneSink)
{
    std::vector<std::string> log;
    const Sink a = std::make_shared<NamedSink>("a", log);
    const Sink b = std::make_shared<NamedSink>("b", log);
    const Sink c = std::make_shared<NamedSink>("c", log);

    struct Case
    {
        const char* name;
        Sink base;
        Sink additional;
        // The sink Combine must return itself, if any; null: a new multiplexer.
        Sink same;
        std::vector<std::string> reported;
    };
    // Combine changes these two multiplexers, so each serves a single case; sharing one would
    // carry the sink added by the first case into the next.
    const Sink baseMultiplexer = std::make_shared<Multiplexer>(std::vector<Sink>{a, b});
    const Sink additionalMultiplexer = std::make_shared<Multiplexer>(std::vector<Sink>{a, b});
    const std::vector<Case> cases{
        {"absent base", nullptr, a, a, {"a:7"}},
        {"absent addition", a, nullptr, a, {"a:7"}},
        {"both absent", nullptr, nullptr, nullptr, {}},
        {"base multiplexer", baseMultiplexer, c, baseMultiplexer, {"a:7", "b:7", "c:7"}},
        {"additional multiplexer", c, additionalMultiplexer, additionalMultiplexer,
            {"a:7", "b:7", "c:7"}},
        {"two plain sinks", c, a, nullptr, {"c:7", "a:7"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The cases share their sinks and thus the log, which must be emptied before each of them.
        log.clear();
        const Sink combined = Multiplexer::Combine(testCase.base, testCase.additional);
        // A null result is right when both arguments are absent. For two plain sinks the log
        // comparison below settles it, as a null would leave the log empty.
        if (testCase.same || !combined) {
            EXPECT_EQ(combined, testCase.same);
        } else {
            EXPECT_NE(combined, testCase.base);
            EXPECT_NE(combined, testCase.additional);
        }
        if (combined)
            combined->Report(7);
        // When only the second argument is a multiplexer, the first is appended to it, so `c`
        // reports last although it was passed first. Two plain sinks keep the order of the
        // arguments.
        EXPECT_EQ(log, testCase.reported);
    }
}

TEST(MultiplexingProgress, ASinkMayCombineIntoTheMultiplexerReportingToIt)
{
    std::vector<std::string> log;
    std::shared_ptr<Multiplexer> multiplexer;
    const Sink late = std::make_shared<NamedSink>("late", log);
    // The multiplexer can't exist before this sink does, so the lambda captures the still empty
    // pointer by reference and reads it at the first report. The check for 1 keeps `late` from
    // being added again by the second report.
    auto grower = std::make_shared<NamedSink>("grower", log, [&](int value) {
        if (value == 1)
            (void)Multiplexer::Combine(multiplexer, late);
    });
    multiplexer = std::make_shared<Multiplexer>(std::vector<Sink>{grower});
    multiplexer->Report(1);
    multiplexer->Report(2);
    // `late` joins while Report(1) is running and still receives that value. The loop over the
    // sinks must therefore survive the list growing under it, which would invalidate plain vector
    // iterators on reallocation.
    EXPECT_EQ(log, (std::vector<std::string>{"grower:1", "late:1", "grower:2", "late:2"}));
}

} // namespace
