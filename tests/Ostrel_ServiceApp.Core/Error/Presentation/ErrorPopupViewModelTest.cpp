/*
 * Checks a popup that takes its text from the navigation parameters and closes by navigating back.
 * A missing or null parameter must end as an empty text.
 */
#include "Ostrel_ServiceApp.Core/Error/Presentation/ErrorPopupViewModel.h"

#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Core::Error::Presentation::ErrorPopupViewModel;
using Ostrel_ServiceApp::Testing::FakeNavigator;

TEST(ErrorPopupViewModelTest, ShowsTheTextOfItsParameterAndClosesByGoingBack)
{
    const struct
    {
        const char* name;
        QVariantMap parameters;
        QString shown;
    } cases[] = {
        {"a text", {{QStringLiteral("ErrorMessage"), QStringLiteral("Die Datei fehlt.")}}, QStringLiteral("Die Datei fehlt.")},
        {"no parameter", {}, QStringLiteral("")},
        {"a null value", {{QStringLiteral("ErrorMessage"), QVariant()}}, QStringLiteral("")},
    };
    const auto navigator = std::make_shared<FakeNavigator>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a text from the case before cannot hide a parameter that was
        // not read.
        ErrorPopupViewModel viewModel(navigator);
        EXPECT_EQ(viewModel.ErrorMessage(), QStringLiteral(""));
        viewModel.OnNavigatedTo(c.parameters);
        EXPECT_EQ(viewModel.ErrorMessage(), c.shown);
        // Needed beside the comparison above, because QString holds null and empty to be equal.
        EXPECT_FALSE(viewModel.ErrorMessage().isNull());
    }
    ErrorPopupViewModel viewModel(navigator);
    EXPECT_TRUE(viewModel.CloseCommand()->CanExecute());
    WaitFor(viewModel.CloseCommand()->ExecuteAsync());
    EXPECT_EQ(navigator->GoBacks, 1);
    // Closing is a single step back and must not open a page of its own.
    EXPECT_TRUE(navigator->Navigations.empty());
}
