/*
 * Initialises localized view models against a recording text provider and counts its requests,
 * which shows when a language file is loaded and when the load is reused. The order matters: the
 * default locale is set first, one initialise runs with no builder registered, and the same call
 * is repeated once the builder is there. The binder and its change notice are checked last, with
 * the provider in place.
 */
#include "Lumivast.Plugins.Localisation/ViewModels/LocalizedViewModel.h"

#include "Lumivast.Plugins.Localisation/EventedLanguageBinder.h"
#include "Lumivast.Plugins.Localisation/TextProviderBuilder.h"

#include "../LocalisationTestSupport.h"

#include "tests/Lumivast.Common/Debugging/LogCapture.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumivast::Plugins::Localisation;
using Framework::ServiceContainer;
using Lumivast::Testing::WaitFor;

// Counts the change notices, and supplies the middle part of the text key, as in MouldList/title.
class MouldListViewModel : public ViewModels::LocalizedViewModel
{
public:
    int textSourceChanges = 0;

protected:
    QString LanguageBinderTypeName() const override { return QStringLiteral("MouldList"); }
    void RaiseTextSourceChanged(IResourcesChanged*) override { ++textSourceChanges; }
};

TEST(LocalizedViewModelTest, OwnBinderAndOneLanguageLoadPerProcess)
{
    Testing::CleanLocalisation clean;
    Lumivast::Common::Debugging::Testing::LogCapture log;
    // A default-constructed QLocale copies the current process-wide default, so it has to be taken
    // before setDefault replaces it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    MouldListViewModel viewModel;
    // Without a registered builder the language load does not count.
    WaitFor(viewModel.Initialize());

    const auto provider = std::make_shared<Testing::RecordingTextProvider>();
    const auto builder = TextProviderBuilder::Create(QStringLiteral("Ns"), QStringLiteral("Res"), provider);
    ServiceContainer::Register<Framework::ITextProviderBuilder>(builder);
    ServiceContainer::Register<Framework::ITextProvider>(builder->TextProvider());
    // Setting up the builder has already made one request, so the next initialise raises the count
    // to 2 and the second view model must leave it there.
    EXPECT_EQ(provider->requests.size(), 1U);

    WaitFor(viewModel.Initialize());
    ASSERT_EQ(provider->requests.size(), 2U);
    EXPECT_EQ(provider->requests.back().path, QStringLiteral("Res.german (germany).Translations.json"));
    MouldListViewModel second;
    WaitFor(second.Initialize());
    EXPECT_EQ(provider->requests.size(), 2U);

    const auto binder = viewModel.TextSource();
    EXPECT_EQ(viewModel.TextSource(), binder);
    const auto evented = std::dynamic_pointer_cast<EventedLanguageBinder>(binder);
    ASSERT_NE(evented, nullptr);
    EXPECT_EQ(evented->NamespaceName(), Localisation::GeneralNamespace());
    EXPECT_EQ(binder->GetText(QStringLiteral("title")), Localisation::GeneralNamespace() + QStringLiteral("/MouldList/title"));
    // The reload notifies the first view model once. The second never asked for its text source,
    // and its count stays 0.
    builder->LoadResources(QStringLiteral(""));
    EXPECT_EQ(viewModel.textSourceChanges, 1);
    EXPECT_EQ(second.textSourceChanges, 0);

    EXPECT_EQ(ViewModels::LocalizedViewModel::CultureDisplayName(QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("German (Germany)"));
    EXPECT_EQ(ViewModels::LocalizedViewModel::CultureDisplayName(QLocale(QLocale::French, QLocale::AnyTerritory)),
              QStringLiteral("French (France)")); // Qt completes the territory
    QLocale::setDefault(previous);
}

} // namespace
