/*
 * Checks the type names, messages and nesting that exceptions report, both from their own methods
 * and from free functions taking a std::exception_ptr. Going through the pointer lets the same
 * functions read System exceptions and standard C++ ones. Expected texts are written out in full,
 * so a changed space or line break fails a test.
 */
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Lumivast::Common::System;

namespace {

// The pointer holds a copy of the deduced type E, so pass the concrete exception: an argument
// typed as a base class would be sliced to that base.
template <typename E>
std::exception_ptr Ptr(E e)
{
    return std::make_exception_ptr(std::move(e));
}

TEST(Exception, DefaultMessagesAndTypeNames)
{
    struct Case
    {
        const char* name;
        std::exception_ptr exception;
        const char* typeName;
        const char* message;
    };
    // Rows without a message expect the default text of their type, whereas the last row passes an
    // empty message that must not be replaced by it. Names are appended to the message: "Bad."
    // with x gives "Bad. (Parameter 'x')".
    const Case cases[] = {
        {"plain", Ptr(Exception()), "System.Exception", "Exception of type 'System.Exception' was thrown."},
        {"null argument", Ptr(ArgumentNullException()), "System.ArgumentNullException", "Value cannot be null."},
        {"null argument with name", Ptr(ArgumentNullException(QStringLiteral("target"))),
         "System.ArgumentNullException", "Value cannot be null. (Parameter 'target')"},
        {"argument with message and name",
         Ptr(ArgumentException(QStringLiteral("Bad."), QStringLiteral("x"))), "System.ArgumentException",
         "Bad. (Parameter 'x')"},
        {"invalid operation", Ptr(InvalidOperationException()), "System.InvalidOperationException",
         "Operation is not valid due to the current state of the object."},
        {"cancelled", Ptr(OperationCanceledException()), "System.OperationCanceledException",
         "The operation was canceled."},
        {"disposed", Ptr(ObjectDisposedException(QStringLiteral("Conn"))), "System.ObjectDisposedException",
         "Cannot access a disposed object.\nObject name: 'Conn'."},
        {"empty message stays empty", Ptr(InvalidOperationException(QStringLiteral(""))),
         "System.InvalidOperationException", ""},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure, since all rows share the same two expectations.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExceptionTypeName(c.exception), QString::fromUtf8(c.typeName));
        EXPECT_EQ(ExceptionMessage(c.exception), QString::fromUtf8(c.message));
    }
}

TEST(Exception, WhatIsTheUtf8Message)
{
    const InvalidOperationException e(QStringLiteral("Fehler: ungültig"));
    // EXPECT_STREQ compares bytes, so this literal has to be compiled as UTF-8, where ü takes two
    // bytes.
    EXPECT_STREQ(e.what(), "Fehler: ungültig");
    const InvalidOperationException copy = e;
    EXPECT_STREQ(copy.what(), "Fehler: ungültig");
}

TEST(Exception, FullTextChainsInnerFailures)
{
    const auto inner = Ptr(FormatException(QStringLiteral("B")));
    const InvalidOperationException outer(QStringLiteral("A"), inner);
    EXPECT_EQ(outer.FullText(),
              QStringLiteral("System.InvalidOperationException: A ---> System.FormatException: B\n"
                             "   --- End of inner exception stack trace ---"));
    // Comparing exception_ptr values tests identity: the inner failure must be the same exception
    // object, not one with equal text.
    EXPECT_EQ(ExceptionInner(std::make_exception_ptr(outer)), inner);
}

TEST(Exception, ForeignExceptionsReadThroughTheFreeFunctions)
{
    const auto foreign = Ptr(std::runtime_error("boom"));
    EXPECT_EQ(ExceptionMessage(foreign), QStringLiteral("boom"));
    EXPECT_EQ(ExceptionFullText(foreign), QStringLiteral("std.runtime_error: boom"));
    EXPECT_EQ(ExceptionInner(foreign), nullptr);
    // No exception gives a null string, which QString keeps distinct from an empty message.
    EXPECT_TRUE(ExceptionMessage(nullptr).isNull());
}

TEST(AggregateException, MessageListsInnerMessagesAndFlattenRemovesNesting)
{
    const auto a = Ptr(FormatException(QStringLiteral("a")));
    const auto b = Ptr(TimeoutException(QStringLiteral("b")));
    const auto c = Ptr(InvalidOperationException(QStringLiteral("c")));
    // The tree is a, then an aggregate of b and a further aggregate of c. Each level puts its
    // inner messages in parentheses after its own text, hence the three closing ones below.
    const AggregateException nested({a, Ptr(AggregateException({b, Ptr(AggregateException({c}))}))});

    EXPECT_EQ(nested.InnerException(), a);
    EXPECT_EQ(nested.Message(),
              QStringLiteral("One or more errors occurred. (a) (One or more errors occurred. (b) (One or "
                             "more errors occurred. (c)))"));

    const AggregateException flat = nested.Flatten();
    // ASSERT stops the test here on a wrong size, before the indexing below could read past the
    // end.
    ASSERT_EQ(flat.InnerExceptions().size(), 3u);
    // Flattening keeps the order in which the leaves appear and drops the two intermediate
    // aggregates, passing on the original exception pointers.
    EXPECT_EQ(flat.InnerExceptions()[0], a);
    EXPECT_EQ(flat.InnerExceptions()[1], b);
    EXPECT_EQ(flat.InnerExceptions()[2], c);
    EXPECT_TRUE(AggregateException({}).Flatten().InnerExceptions().empty());
}

TEST(AggregateException, FullTextNumbersInnerFailures)
{
    const AggregateException e({Ptr(FormatException(QStringLiteral("a")))});
    // Inner failures are numbered from 0, and each entry closes with "<---" and a line break, even
    // the last.
    EXPECT_EQ(e.FullText(), QStringLiteral("System.AggregateException: One or more errors occurred. (a)\n"
                                           " ---> (Inner Exception #0) System.FormatException: a<---\n"));
}

} // namespace
