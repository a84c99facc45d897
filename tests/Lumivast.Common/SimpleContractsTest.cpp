/*
 * Checks what the contract guards throw when they fail and what they hand back when they pass.
 * Failing calls go through NullParamOf, which reduces an ArgumentNullException to its parameter
 * name so that a test can compare plain text; where the message or the exact type matters, the
 * test catches the exception itself. Loader supplies a call site whose member name and line are
 * known, because NotNull reports both in that parameter name. Requires and RequiresNotNull, in
 * contrast, report just what the caller passes in.
 */
#include "Lumivast.Common/SimpleContracts.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

using Lumivast::Common::SimpleContracts;
namespace System = Lumivast::Common::System;

namespace {

// The parameter name of the ArgumentNullException that `action` throws.
template <typename Action>
QString NullParamOf(Action&& action)
{
    // Other exception types are not caught here. They leave the helper and fail the calling test
    // instead of being mistaken for a null report.
    try {
        action();
    } catch (const System::ArgumentNullException& e) {
        return e.ParamName();
    }
    // The marker keeps "nothing was thrown" apart from an exception with an empty parameter name,
    // which one of the tests expects as QString().
    return QStringLiteral("<no exception>");
}

// Gives NotNull a named member to report: the expected text contains "#Load", taken from the
// function that makes the call.
struct Loader
{
    // The failing call sits on the line after the one `line` records.
    static int Load(const std::shared_ptr<int>& value, int& line)
    {
        // Stored through the reference before the throw, so the caller still has the number after
        // the exception. The + 1 counts on the guarded call following directly: a line put between
        // the two statements would make the expected number one too small.
        line = __LINE__ + 1;
        return *SimpleContracts::NotNull(value);
    }
};

TEST(SimpleContracts, NotNullOnNullNamesTheFullPathMemberAndLine)
{
    int line = 0;
    const QString param = NullParamOf([&] { Loader::Load(nullptr, line); });
    // The two-argument form of arg fills both places in one pass, so a percent sign followed by a
    // digit in the file path is not taken for a place marker.
    EXPECT_EQ(param, QStringLiteral("Illegal null value in file %1#Load line %2")
                         .arg(QString::fromUtf8(__FILE__), QString::number(line)));

    // Load stores the same number on each call, so the text built from the first exception is
    // still the right one to look for in the message of the second.
    try {
        Loader::Load(nullptr, line);
    } catch (const System::ArgumentNullException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Value cannot be null. (Parameter '%1')").arg(param));
    }
}

TEST(SimpleContracts, NotNullRefusesEveryKindOfNull)
{
    // Only the start of the text is compared, because the line number differs from one lambda
    // below to the next.
    const QString prefix = QStringLiteral("Illegal null value in file ");
    // The cast gives the bare nullptr the type int*, so the guard sees a typed pointer. The other
    // entries are default-constructed objects, which are null or empty by definition of their
    // types.
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"raw pointer", [] { SimpleContracts::NotNull(static_cast<int*>(nullptr)); }},
        {"shared_ptr", [] { SimpleContracts::NotNull(std::shared_ptr<int>()); }},
        {"unique_ptr", [] { SimpleContracts::NotNull(std::unique_ptr<int>()); }},
        {"function", [] { SimpleContracts::NotNull(std::function<void()>()); }},
        {"optional", [] { SimpleContracts::NotNull(std::optional<int>()); }},
        {"null QString", [] { SimpleContracts::NotNull(QString()); }},
        {"QPointer", [] { SimpleContracts::NotNull(QPointer<QObject>()); }},
    };
    for (const auto& [name, action] : cases)
        EXPECT_TRUE(NullParamOf(action).startsWith(prefix)) << name;
}

// Addresses are compared rather than values: a guard that returned a copy would pass a value check
// but fail here.
TEST(SimpleContracts, NotNullReturnsTheVerySameObject)
{
    int value = 1;
    int* pointer = &value;
    EXPECT_EQ(&SimpleContracts::NotNull(pointer), &pointer);

    auto shared = std::make_shared<int>(2);
    EXPECT_EQ(&SimpleContracts::NotNull(shared), &shared);

    auto unique = std::make_unique<int>(3);
    // Taken before the move below, since afterwards `unique` no longer owns the integer and could
    // not supply the address to compare with.
    int* const raw = unique.get();
    EXPECT_EQ(&SimpleContracts::NotNull(unique), &unique);
    // An rvalue must pass its ownership through the guard. The integer ends up in `moved` at its
    // old address, so it was neither copied nor freed on the way.
    const std::unique_ptr<int> moved = SimpleContracts::NotNull(std::move(unique));
    EXPECT_EQ(moved.get(), raw);

    // An empty QString is not a null one, so it has to pass. In the same way an optional that
    // holds 0 has a value, although that value is zero.
    const QString empty = QStringLiteral("");
    EXPECT_EQ(&SimpleContracts::NotNull(empty), &empty);
    EXPECT_EQ(SimpleContracts::NotNull(std::optional<int>(0)), std::optional<int>(0));
    EXPECT_EQ(SimpleContracts::NotNull(42), 42); // a value that cannot be null
}

TEST(SimpleContracts, RequiresThrowsTheChosenTypeWithTheReasonOnlyWhenFalse)
{
    EXPECT_NO_THROW(SimpleContracts::Requires(true));
    EXPECT_NO_THROW(SimpleContracts::Requires<System::InvalidOperationException>(true));

    try {
        SimpleContracts::Requires<System::InvalidOperationException>(false,
                                                                     QStringLiteral("not open"));
        // Without this line a Requires that simply returned would let the test pass. FAIL leaves
        // the test function by returning, so the handlers below do not see it.
        FAIL() << "no exception";
    } catch (const System::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("not open"));
    }
    // With no reason given, the message is the default text of the chosen exception type.
    try {
        SimpleContracts::Requires<System::ArgumentException>(false);
        FAIL() << "no exception";
    } catch (const System::ArgumentException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Value does not fall within the expected range."));
    }
    try {
        SimpleContracts::Requires(false);
        FAIL() << "no exception";
    } catch (const System::Exception& e) {
        // The handler would also accept a type derived from Exception, so the type name is what
        // pins down the default used when no template argument is given.
        EXPECT_EQ(e.TypeName(), QStringLiteral("System.Exception"));
        EXPECT_EQ(e.Message(), QStringLiteral("Exception of type 'System.Exception' was thrown."));
    }
}

TEST(SimpleContracts, RequiresNotNullNamesTheParameterAsAsked)
{
    const std::shared_ptr<int> none;
    // Without a name the parameter name stays empty; no file, member or line is filled in as
    // NotNull does.
    EXPECT_EQ(NullParamOf([&] { SimpleContracts::RequiresNotNull(none); }), QString());
    EXPECT_EQ(NullParamOf([&] { SimpleContracts::RequiresNotNull(none, QStringLiteral("x")); }),
              QStringLiteral("x"));
    try {
        // The first argument is the null value under test, the second its name and the third the
        // message. The name is still appended to a custom message: "gone" becomes "gone (Parameter
        // 'name')".
        SimpleContracts::RequiresNotNull(QString(), QStringLiteral("name"), QStringLiteral("gone"));
        FAIL() << "no exception";
    } catch (const System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("name"));
        EXPECT_EQ(e.Message(), QStringLiteral("gone (Parameter 'name')"));
    }
    EXPECT_NO_THROW(SimpleContracts::RequiresNotNull(std::make_shared<int>(1), QStringLiteral("x")));
    EXPECT_NO_THROW(SimpleContracts::RequiresNotNull(QStringLiteral("")));
}

} // namespace
