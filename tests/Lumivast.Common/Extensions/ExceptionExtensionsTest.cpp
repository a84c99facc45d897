/*
 * Checks how failures held as std::exception_ptr are turned into text. CompleteMessage writes the
 * tree of causes depth first, one indented line per failure, while InnerMessages returns the
 * messages breadth first as a list. GetExceptionMessageForDisplay instead unwraps wrappers,
 * flattens aggregates and gives full texts with type names. The helpers at the top build the
 * chains and aggregates that the tests feed in.
 */
#include "Lumivast.Common/Extensions/ExceptionExtensions.h"

#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Lumivast::Common::Extensions::ExceptionExtensions;
namespace System = Lumivast::Common::System;

namespace {

// The caller names E and the arguments are forwarded to its constructor. The pointer is built from
// an object of exactly type E, so catching by that type works later.
template <typename E, typename... A>
std::exception_ptr Make(A&&... args)
{
    return std::make_exception_ptr(E(std::forward<A>(args)...));
}

// The null default ends the chain: Failure("A", Failure("B")) is A caused by B.
std::exception_ptr Failure(const char* message, std::exception_ptr inner = nullptr)
{
    return Make<System::InvalidOperationException>(QString::fromUtf8(message), std::move(inner));
}

// The message of an aggregate is its own text followed by each direct inner message in brackets,
// as in "Agg (X) (Y)". Deeper causes such as X1 do not appear in it.
std::exception_ptr Aggregate(const char* message, std::vector<std::exception_ptr> inner)
{
    return Make<System::AggregateException>(QString::fromUtf8(message), std::move(inner));
}

// An aggregate of two failures, each caused by another.
std::exception_ptr TwoCausedFailures()
{
    return Aggregate("Agg", {Failure("X", Failure("X1")), Failure("Y", Failure("Y1"))});
}

TEST(ExceptionExtensions, IndentationRepeatsTheArrowPerLevel)
{
    EXPECT_EQ(ExceptionExtensions::IndentationString, QString::fromUtf8("  \u2192 "));
    // Two spaces, the arrow and one space: the arrow takes a single UTF-16 unit, so the size is 4.
    EXPECT_EQ(ExceptionExtensions::IndentationString.size(), 4);
    // Level 0 is empty, so the outermost failure starts at the beginning of its line.
    EXPECT_EQ(ExceptionExtensions::Indentation(0), QString());
    EXPECT_EQ(ExceptionExtensions::Indentation(2), QString::fromUtf8("  \u2192   \u2192 "));
}

struct CompleteMessageCase
{
    const char* name;
    std::exception_ptr exception;
    QString expected;
};

class CompleteMessageTest : public ::testing::TestWithParam<CompleteMessageCase>
{
};

TEST_P(CompleteMessageTest, WritesOneIndentedLinePerFailure)
{
    EXPECT_EQ(ExceptionExtensions::CompleteMessage(GetParam().exception), GetParam().expected);
}

// Spelled out here instead of taken from IndentationString, so the expected texts do not follow a
// change of that constant.
const QString arrow = QString::fromUtf8("  \u2192 ");

// Each line ends with a line break, the last one included. X1 at level 2 comes directly after X
// and before Y at level 1, which is the depth-first order. A nested aggregate keeps a line of its
// own, so F under Mid under Outer gets two arrows. An exception from outside the library
// contributes its what() text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteMessageTest,
    ::testing::Values(
        CompleteMessageCase{"Single", Failure("A"), QStringLiteral("A\n")},
        CompleteMessageCase{"ChainOfThree", Failure("A", Failure("B", Failure("C"))),
                            "A\n" + arrow + "B\n" + arrow + arrow + "C\n"},
        CompleteMessageCase{"AggregateNotFlattened",
                            Aggregate("Outer", {Aggregate("Mid", {Failure("F")})}),
                            "Outer (Mid (F))\n" + arrow + "Mid (F)\n" + arrow + arrow + "F\n"},
        CompleteMessageCase{"AggregateOfTwoCausedFailures", TwoCausedFailures(),
                            "Agg (X) (Y)\n" + arrow + "X\n" + arrow + arrow + "X1\n" + arrow
                                + "Y\n" + arrow + arrow + "Y1\n"},
        CompleteMessageCase{"ForeignException",
                            std::make_exception_ptr(std::runtime_error("disk")),
                            QStringLiteral("disk\n")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExceptionExtensions, CollectMessagesRecursiveAppendsAtTheGivenDepth)
{
    QString builder = QStringLiteral("head\n");
    // The start depth of 1 shifts the whole chain: A gets one arrow and its cause B two. Text
    // already in the builder stays in front.
    ExceptionExtensions::CollectMessagesRecursive(builder, Failure("A", Failure("B")), 1);
    EXPECT_EQ(builder, "head\n" + arrow + "A\n" + arrow + arrow + "B\n");
}

TEST(ExceptionExtensions, InnerMessagesWalksBreadthFirst)
{
    // Level by level: the aggregate, then X and Y, then their causes. A depth-first walk would
    // give X, X1, Y, Y1.
    EXPECT_EQ(ExceptionExtensions::InnerMessages(TwoCausedFailures()),
              (QStringList{"Agg (X) (Y)", "X", "Y", "X1", "Y1"}));
    EXPECT_EQ(ExceptionExtensions::InnerMessages(Failure("A", Failure("B"))),
              (QStringList{"A", "B"}));
    // The failure can also be passed as an exception object, with no std::exception_ptr around it.
    const System::InvalidOperationException direct(QStringLiteral("D"), Failure("E"));
    EXPECT_EQ(ExceptionExtensions::InnerMessages(direct), (QStringList{"D", "E"}));
}

TEST(ExceptionExtensions, AbsentFailureIsANullReferenceExceptForDisplay)
{
    // Without a failure there is no message to collect, so these two throw, while the display text
    // below falls back to a fixed sentence.
    EXPECT_THROW((void)ExceptionExtensions::CompleteMessage(std::exception_ptr()),
                 System::NullReferenceException);
    EXPECT_THROW((void)ExceptionExtensions::InnerMessages(std::exception_ptr()),
                 System::NullReferenceException);
    EXPECT_EQ(ExceptionExtensions::GetExceptionMessageForDisplay(std::exception_ptr()),
              QStringLiteral("The exception was null, this should not have happend"));
}

struct DisplayCase
{
    const char* name;
    std::exception_ptr exception;
    QString expected;
};

class DisplayTest : public ::testing::TestWithParam<DisplayCase>
{
};

// The steps combine: a wrapper around an aggregate first gives way to that aggregate, which is
// then flattened.
TEST_P(DisplayTest, UnwrapsAggregatesAndWrappers)
{
    EXPECT_EQ(ExceptionExtensions::GetExceptionMessageForDisplay(GetParam().exception),
              GetParam().expected);
}

// The full text is the type name with dots, a colon and the message; a cause is added behind an
// arrow.
const QString fullF = QStringLiteral("System.InvalidOperationException: F");
const QString fullG = QStringLiteral("System.InvalidOperationException: G");

// Flattening lifts F out of Mid and drops the message of Mid, so the heading is "Outer (F)". With
// a single failure left the text has no final line break, but with two each of them ends with one.
// An aggregate or wrapper with nothing inside cannot be unwrapped and gives its own full text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayTest,
    ::testing::Values(
        DisplayCase{"PlainFailureGivesItsFullText", Failure("F"), fullF},
        DisplayCase{"FullTextIncludesTheCause", Failure("F", Failure("G")),
                    fullF + " ---> " + fullG + "\n   --- End of inner exception stack trace ---"},
        DisplayCase{"NestedAggregateIsFlattened",
                    Aggregate("Outer", {Aggregate("Mid", {Failure("F")})}),
                    "Outer (F)\n" + fullF},
        DisplayCase{"AggregateOfTwoEndsEachWithALineBreak",
                    Aggregate("Outer", {Failure("F"), Aggregate("Mid", {Failure("G")})}),
                    "Outer (F) (G)\n" + fullF + "\n" + fullG + "\n"},
        DisplayCase{"EmptyAggregateGivesItsFullText", Aggregate("Outer", {}),
                    QStringLiteral("System.AggregateException: Outer")},
        DisplayCase{"WrapperGivesItsInnerFailure",
                    Make<System::TargetInvocationException>(QString(),
                                                            Aggregate("Outer", {Failure("F")})),
                    "Outer (F)\n" + fullF},
        DisplayCase{"WrapperWithoutInnerGivesItsFullText",
                    Make<System::TargetInvocationException>(QStringLiteral("W")),
                    QStringLiteral("System.TargetInvocationException: W")},
        DisplayCase{"ForeignExceptionGivesTypeAndWhat",
                    std::make_exception_ptr(std::runtime_error("disk")),
                    QStringLiteral("std.runtime_error: disk")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
