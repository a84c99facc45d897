/*
 * Tests strategies that turn an input of one type into an output, called with the typed input or
 * with a std::any. CanPrepare goes by the exact type in the any and refuses the type's default
 * value unless the strategy opts in. The asynchronous kind returns a task and works with a stop
 * token set on the strategy beforehand.
 */
#include "Lumivast.ContentModel/Preparation/PreparationStrategy.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Preparation/AsyncPreparationStrategy.h"
#include "Lumivast.ContentModel/Preparation/AsyncPreparationStrategyExtensions.h"
#include "tests/support/AsyncTest.h"

#include <QString>

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stop_token>

using Lumivast::Common::System::ArgumentException;
using Lumivast::ContentModel::Preparation::AsyncPreparationStrategy;
using Lumivast::ContentModel::Preparation::AsyncPreparationStrategyExtensions;
using Lumivast::ContentModel::Preparation::IPreparationStrategy;
using Lumivast::ContentModel::Preparation::PreparationStrategy;
using Lumivast::Testing::WaitFor;

namespace {

// Numbers to their text.
class NumberText : public PreparationStrategy<int, QString>
{
public:
    using PreparationStrategy<int, QString>::Prepare;
    // This override alone would hide the base's other Prepare overloads; the using-declaration
    // above keeps them callable on a NumberText.
    QString Prepare(const int& input) override { return QString::number(input); }
};

class NumberTextWithZero : public NumberText
{
public:
    bool AcceptDefaultValueAsInput() const override { return true; }
};

class AsyncLength : public AsyncPreparationStrategy<QString, int>
{
public:
    using AsyncPreparationStrategy<QString, int>::Prepare;
    QCoro::Task<int> Prepare(const QString& input) override { return Length(input, CancellationToken()); }

private:
    // The text is taken by value so that it lives in the coroutine frame. A reference could dangle
    // if the task outlives the caller's string.
    static QCoro::Task<int> Length(QString input, std::stop_token token)
    {
        // No length is negative, so -1 proves that the cancelled token got here.
        co_return token.stop_requested() ? -1 : static_cast<int>(input.size());
    }
};

TEST(PreparationStrategyTest, DecidesWhatItCanPrepare)
{
    NumberText strategy;
    NumberTextWithZero withZero;
    struct Case
    {
        const char* name;
        std::any input;
        bool canPrepare;
        bool canPrepareWithZero;
    };
    // No numeric conversion takes place: 7L is a long and is refused although it would fit. An
    // empty any is treated like the default 0, so just the strategy that accepts defaults takes
    // it.
    const Case cases[] = {
        {"Number", std::any(7), true, true},
        {"DefaultNumber", std::any(0), false, true},
        {"NoInputIsTheDefault", std::any(), false, true},
        {"OtherType", std::any(7L), false, false},
        {"Text", std::any(QStringLiteral("7")), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(strategy.CanPrepare(c.input), c.canPrepare);
        EXPECT_EQ(withZero.CanPrepare(c.input), c.canPrepareWithZero);
    }
    EXPECT_TRUE(strategy.CanPrepare(3));
    EXPECT_EQ(strategy.InputType(), typeid(int));
}

TEST(PreparationStrategyTest, PreparesObjectsOfItsInputType)
{
    NumberText strategy;
    IPreparationStrategy<>& untyped = strategy;
    IPreparationStrategy<QString>& typed = strategy;
    EXPECT_EQ(strategy.Prepare(12), "12");
    EXPECT_EQ(typed.Prepare(std::any(12)), "12");
    // The untyped interface erases the output as well, so the result has to be cast back from an
    // any.
    EXPECT_EQ(std::any_cast<QString>(untyped.PrepareObject(std::any(5))), "5");
    try {
        (void)typed.Prepare(std::any(QStringLiteral("x")));
        FAIL() << "no exception";
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName().toStdString(), "input");
        // The message names the run-time class of the strategy and the type it was given; only its
        // beginning is compared.
        EXPECT_TRUE(e.Message().startsWith("NumberText can not handle given input as instance of type QString"))
            << e.Message().toStdString();
    }
}

TEST(PreparationStrategyTest, AsyncStrategyTakesItsToken)
{
    auto strategy = std::make_shared<AsyncLength>();
    EXPECT_EQ(WaitFor(strategy->Prepare(QStringLiteral("mould"))), 5);

    std::stop_source source;
    source.request_stop();
    const auto same = AsyncPreparationStrategyExtensions::WithCancellation(strategy, source.get_token());
    // WithCancellation sets the token on the strategy itself and returns the same pointer, so
    // later calls through `strategy` are cancelled too.
    EXPECT_EQ(same, strategy);
    EXPECT_EQ(WaitFor(strategy->Prepare(QStringLiteral("mould"))), -1);
    // As an object, the task comes in a shared pointer.
    auto task = std::any_cast<std::shared_ptr<QCoro::Task<int>>>(strategy->PrepareObject(std::any(QStringLiteral("ab"))));
    // std::any holds only copyable values and a task can only be moved, hence the shared pointer
    // and the move out of it.
    EXPECT_EQ(WaitFor(std::move(*task)), -1);
}

} // namespace
