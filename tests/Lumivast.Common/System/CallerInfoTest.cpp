/*
 * Checks how MemberName reduces the text of a source location to the bare name of the enclosing
 * member. One part feeds it fixed texts in the form GCC produces, which covers shapes that are
 * awkward to provoke. The other calls it from real lambdas and coroutines in Probe, so a compiler
 * that words these names differently shows up there.
 */
#include "Lumivast.Common/System/CallerInfo.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using Lumivast::Common::System::MemberName;

namespace {

// One function text and the name to be found in it. For "Ns::Svc::RunSync(int)::<lambda()>" the
// result is "RunSync": the lambda part, the parameters and the qualifiers all go.
struct MemberNameCase
{
    const char* functionName;
    const char* expected;
};

class MemberNameTest : public ::testing::TestWithParam<MemberNameCase>
{
};

TEST_P(MemberNameTest, ExtractsTheBareMemberName)
{
    EXPECT_EQ(MemberName(GetParam().functionName), QString::fromUtf8(GetParam().expected));
}

// Texts as GCC writes them for std::source_location::function_name().
INSTANTIATE_TEST_SUITE_P(
    GccFunctionNames, MemberNameTest,
    ::testing::Values(
        MemberNameCase{"void Ns::Svc::RunSync(int)", "RunSync"},
        MemberNameCase{"Ns::Svc::RunSync(int)::<lambda()>", "RunSync"},
        MemberNameCase{"Ns::Svc::RunSync(int)::<lambda(auto:56)> [with auto:56 = int]", "RunSync"},
        MemberNameCase{"T Ns::Svc::Get(T) [with T = int]", "Get"},
        MemberNameCase{"bool Ns::Svc::operator==(const Ns::Svc&) const", "operator=="},
        MemberNameCase{"void Ns::Svc::operator()() const", "operator()"},
        MemberNameCase{"void Ns::Svc::RunAsync(Ns::Svc::RunAsync(std::stop_token)::_ZN2Ns3Svc8Run"
                       "AsyncESt10stop_token.Frame*)",
                       "RunAsync"},
        MemberNameCase{"std::vector<std::pair<int, int> > Ns::Svc::Pairs()", "Pairs"},
        MemberNameCase{"void Ns::Svc::Local::f()", "f"}, MemberNameCase{"Ns::Svc::Svc()", "Svc"},
        MemberNameCase{"Ns::Svc::~Svc()", "~Svc"}, MemberNameCase{"main", "main"},
        MemberNameCase{"", ""}));

// Each member returns the name seen from inside its own body, so the expected result is the
// member's own name.
struct Probe
{
    QString fromLambda()
    {
        // current() is evaluated inside the lambda, so the text describes the lambda's call
        // operator and the member name has to be dug out of it.
        return []() { return MemberName(std::source_location::current()); }();
    }
    QCoro::Task<QString> fromCoroutine()
    {
        co_return MemberName(std::source_location::current());
    }
    QString fromCoroutineLambda()
    {
        auto body = []() -> QCoro::Task<QString> {
            co_await std::suspend_never{};
            co_return MemberName(std::source_location::current());
        };
        // `body` stays alive until waitFor returns, so the closure outlives the coroutine started
        // from it.
        return QCoro::waitFor(body());
    }
    template <typename T>
    QString fromTemplateLambda(T)
    {
        // A generic lambda inside a template adds template arguments to the function text, which
        // must not end up in the name.
        return [](auto) { return MemberName(std::source_location::current()); }(0);
    }
};

TEST(MemberName, ReportsTheEnclosingMemberOfRealLambdasAndCoroutines)
{
    Probe probe;
    EXPECT_EQ(probe.fromLambda(), QStringLiteral("fromLambda"));
    EXPECT_EQ(QCoro::waitFor(probe.fromCoroutine()), QStringLiteral("fromCoroutine"));
    EXPECT_EQ(probe.fromCoroutineLambda(), QStringLiteral("fromCoroutineLambda"));
    EXPECT_EQ(probe.fromTemplateLambda(1), QStringLiteral("fromTemplateLambda"));
}

} // namespace
