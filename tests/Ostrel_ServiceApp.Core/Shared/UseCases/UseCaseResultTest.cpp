/*
 * Checks the results of use cases with and without a payload: how success and failure are created,
 * and which message and payload each then carries.
 */
#include "Ostrel_ServiceApp.Core/Shared/UseCases/UseCaseResult.h"
#include "Ostrel_ServiceApp.Core/Shared/UseCases/UseCaseResultWithPayload.h"

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::UseCases;

TEST(UseCaseResultTest, SuccessCarriesTheEmptyTextNeverNone)
{
    const UseCaseResult success = UseCaseResult::Success();
    EXPECT_TRUE(success.IsSuccess());
    // Needed beside the next check, because a null QString counts as empty too.
    EXPECT_FALSE(success.ErrorMessage().isNull());
    EXPECT_TRUE(success.ErrorMessage().isEmpty());

    const auto withPayload = UseCaseResultWithPayload<int>::Success(7);
    EXPECT_TRUE(withPayload.IsSuccess());
    EXPECT_FALSE(withPayload.ErrorMessage().isNull());
    EXPECT_TRUE(withPayload.ErrorMessage().isEmpty());
    // The payload is an optional, so this comparison holds only if it has a value and that value
    // is 7.
    EXPECT_EQ(withPayload.Payload(), 7);
}

TEST(UseCaseResultTest, FailuresCarryTheirMessageAndNoPayload)
{
    const UseCaseResult failed = UseCaseResult::Fail(QStringLiteral("Diese Ostrel ID existiert bereits!"));
    EXPECT_FALSE(failed.IsSuccess());
    EXPECT_EQ(failed.ErrorMessage(), QStringLiteral("Diese Ostrel ID existiert bereits!"));
    // Constructing from a text alone gives a failure, just as Fail does; the same holds for the
    // type with a payload below.
    EXPECT_FALSE(UseCaseResult(QStringLiteral("x")).IsSuccess());

    const auto noPayload = UseCaseResultWithPayload<QString>::Fail(QStringLiteral("kaputt"));
    EXPECT_FALSE(noPayload.IsSuccess());
    EXPECT_EQ(noPayload.ErrorMessage(), QStringLiteral("kaputt"));
    EXPECT_FALSE(noPayload.Payload().has_value());
    EXPECT_FALSE(UseCaseResultWithPayload<int>(QStringLiteral("x")).Payload().has_value());

    // This constructor takes flag, payload and message as they are, so a success can carry a text
    // here, unlike one made by Success.
    const UseCaseResultWithPayload<int> full(true, 3, QStringLiteral("m"));
    EXPECT_TRUE(full.IsSuccess());
    EXPECT_EQ(full.Payload(), 3);
    EXPECT_EQ(full.ErrorMessage(), QStringLiteral("m"));
}
