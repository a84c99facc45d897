/*
 * Runs one synchronization per table entry against a server that misbehaves in a set way, then a
 * second one with the faults removed. Local and server changes are made first, so the faulted run
 * has something to send and to fetch. Whatever the fault, no local change may be lost, failures
 * must be readable, and the second run must converge. An entry states whether the faulted run
 * itself should succeed.
 */
#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Faults/FaultRunFixture.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QElapsedTimer>

#include <optional>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {
namespace {

using ReferenceServer::FaultKind;
using ReferenceServer::FaultRule;

const QString SyncPath = EngineTestDefinitions::MouldPath + QStringLiteral("/sync");
const QString RowPaths = EngineTestDefinitions::MouldPath + QStringLiteral("*");

struct FaultCase
{
    const char* Name;
    // Added to the server one by one, and each has to be hit at least once. RefreshRefused needs
    // two: one refuses the data requests, the other the token refresh.
    std::vector<FaultRule> Rules;
    //! Whether the faulted run ends without failures (the fault is one the engine rides out).
    bool RunSucceeds = false;
    //! The client's time-out during the faulted run, when the case needs a short one.
    std::optional<std::chrono::milliseconds> ClientTimeout;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.Name; }

FaultRule OnPage(FaultKind kind, int page)
{
    return FaultRule{.Kind = kind, .Path = SyncPath, .Page = page};
}

// Times = 0 answers every matching request with the status, so a repeated request meets the fault
// again and the run cannot get past it.
FaultRule WithStatus(int status, const QString& method, const QString& path)
{
    return FaultRule{.Kind = FaultKind::Status, .Path = path, .Method = method, .Times = 0, .Status = status};
}

// An entry that omits the third value expects a failed run. ReplySlowerThanTheTimeOut pairs a 3 s
// delay with a 1500 ms time-out, so the client gives up before the reply comes.
const FaultCase Cases[] = {
    {"ConnectionDroppedMidPage", {OnPage(FaultKind::DropConnection, 2)}},
    {"TruncatedPage", {OnPage(FaultKind::TruncatedJson, 2)}},
    {"MalformedPage", {OnPage(FaultKind::MalformedJson, 1)}},
    {"NullData", {OnPage(FaultKind::NullData, 2)}},
    {"NoMaxVersion", {OnPage(FaultKind::MissingMaxVersion, 1)}},
    {"Unauthorized401Once", {FaultRule{.Kind = FaultKind::Status, .Path = SyncPath, .Status = 401}}, true},
    {"RefreshRefused",
     {WithStatus(401, QString(), RowPaths), WithStatus(401, QString(), QStringLiteral("api/auth/refresh"))}},
    {"TooManyRequestsOnAPage", {FaultRule{.Kind = FaultKind::Status, .Path = SyncPath, .Page = 2, .Status = 429}}},
    {"ServiceUnavailableOnPages", {WithStatus(503, QStringLiteral("GET"), SyncPath)}},
    {"ServerErrorOnInserts", {WithStatus(500, QStringLiteral("POST"), EngineTestDefinitions::MouldPath)}},
    {"ServiceUnavailableOnUpdates", {WithStatus(503, QStringLiteral("PUT"), RowPaths)}},
    {"TooManyRequestsOnDeletions", {WithStatus(429, QStringLiteral("DELETE"), RowPaths)}},
    {"ReplySlowerThanTheTimeOut",
     {FaultRule{.Kind = FaultKind::Delay, .Path = SyncPath, .Page = 1, .Delay = 3s}},
     false,
     1500ms},
    {"ForeignNextLink", {OnPage(FaultKind::ForeignNextLink, 1)}},
    // The changed row moves behind the rest and shifts the next page by one row; the run cannot
    // tell, so the row skipped meanwhile must come with the next run at the latest.
    {"RowChangedBetweenPages", {OnPage(FaultKind::ChangeRowBetweenPages, 1)}, true},
};

class SynchronizationFaultTest : public FaultRunFixture, public ::testing::WithParamInterface<FaultCase>
{
protected:
    // The client takes its time-out before its first request only.
    void BeforeSignIn() override
    {
        if (const auto timeout = GetParam().ClientTimeout)
            Engine->HttpClientProvider()->HttpClient()->SetTimeout(
                Common::System::TimeSpan::FromMilliseconds(double(timeout->count())));
    }
};

TEST_P(SynchronizationFaultTest, TheRunEndsKeepsEveryLocalChangeAndTheNextRunConverges)
{
    const FaultCase& c = GetParam();
    MakeLocalChanges();
    ChangeServer();
    std::vector<int> rules;
    for (const FaultRule& rule : c.Rules)
        rules.push_back(Server.Faults().Add(rule));
    // Read just before the run, so that refreshes made earlier, such as during sign-in, do not
    // count.
    const int refreshesBefore = Server.RefreshCount();

    const auto faulted = RunToEnd();
    ASSERT_NE(faulted, nullptr);
    // Without this check a rule whose path or method matches nothing would go unnoticed in the
    // entries that expect success.
    for (const int rule : rules)
        EXPECT_GE(Server.Faults().Hits(rule), 1) << "the fault never hit";
    EXPECT_EQ(faulted->Success(), c.RunSucceeds) << Failures(faulted);
    if (!c.RunSucceeds) {
        EXPECT_GE(faulted->ExceptionCount(), 1);
    }
    ExpectReadableFailures(faulted);
    ExpectNoLocalChangeLost();
    // Chosen by the entry's name, so renaming the entry silently drops this check. One refused
    // request must cost exactly one token refresh.
    if (std::string(c.Name) == "Unauthorized401Once") {
        EXPECT_EQ(Server.RefreshCount(), refreshesBefore + 1);
    }

    // Rules with Times = 0 never run out and would fail the next run as well.
    Server.Faults().Clear();
    ExpectNextRunConverges();
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, SynchronizationFaultTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing
