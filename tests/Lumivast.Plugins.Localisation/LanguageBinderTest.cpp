/*
 * Covers the binders from the plain one up: the base binder asks whichever text provider is
 * registered in the ServiceContainer, the prefixing binder changes the key and passes the call on,
 * and the evented binder also relays reload events of the registered builder. The container and
 * the default binder are shared state, so the order of registering and first reading decides much
 * of what is expected here.
 */
#include "Lumivast.Plugins.Localisation/EventedLanguageBinder.h"
#include "Lumivast.Plugins.Localisation/PrefixingLanguageBinder.h"
#include "Lumivast.Plugins.Localisation/TextProviderBuilder.h"

#include "LocalisationTestSupport.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumivast::Plugins::Localisation;
using Framework::ServiceContainer;
using Testing::RecordingBinder;
using Testing::RecordingTextProvider;

class LanguageBinderTest : public ::testing::Test
{
protected:
    // Empties the container before each test; a provider left registered by another test would
    // keep the base binder from throwing when none is expected.
    Testing::CleanLocalisation clean;
    Lumivast::Common::Debugging::Testing::LogCapture log;
    std::shared_ptr<RecordingTextProvider> provider = std::make_shared<RecordingTextProvider>();
};

TEST_F(LanguageBinderTest, PrefixingPutsThePrefixBeforeEveryKey)
{
    auto inner = std::make_shared<RecordingBinder>();
    const PrefixingLanguageBinder binder(QStringLiteral("app_"), inner);
    EXPECT_EQ(binder.GetText(QStringLiteral("title")), QStringLiteral("app_title"));
    EXPECT_EQ(binder.GetText(QStringLiteral("count"), {3}), QStringLiteral("app_count"));
    // The prefix touches only the key; the arguments reach the inner binder unchanged.
    EXPECT_EQ(inner->arguments.back(), QVariantList{3});
    EXPECT_EQ(binder.Prefix(), QStringLiteral("app_"));
    EXPECT_EQ(binder.InnerBinder(), inner);

    EXPECT_EQ(PrefixingLanguageBinder(QString(), inner).GetText(QStringLiteral("title")), QStringLiteral("title"));
    // Written as try and catch because EXPECT_THROW would not give access to the parameter name.
    try {
        PrefixingLanguageBinder(QStringLiteral("x"), nullptr);
        FAIL() << "expected ArgumentNullException";
    } catch (const Lumivast::Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("innerBinder"));
    }
}

TEST_F(LanguageBinderTest, TheBaseBinderAsksTheRegisteredProvider)
{
    const Framework::LanguageBinder binder(QStringLiteral("Ns"), QStringLiteral("Type"));
    // The binder can be built without a provider, and the same object works once one is
    // registered, so the provider is looked up after construction.
    EXPECT_THROW((void)binder.GetText(QStringLiteral("key")), Lumivast::Common::System::InvalidOperationException);

    ServiceContainer::Register<Framework::ITextProvider>(provider);
    EXPECT_EQ(binder.GetText(QStringLiteral("key")), QStringLiteral("Ns/Type/key"));

    class Formatted : public Framework::ITextProvider
    {
    public:
        QString GetText(const QString&, const QString&, const QString&) const override
        {
            return QStringLiteral("{0} von {1}");
        }
    };
    // Replaces the first provider, and the existing binder must pick up the new one. The provider
    // returns the raw format; filling in the arguments is left to the binder.
    ServiceContainer::Register<Framework::ITextProvider>(std::make_shared<Formatted>());
    EXPECT_EQ(binder.GetText(QStringLiteral("key"), {3, QStringLiteral("5")}), QStringLiteral("3 von 5"));
}

TEST_F(LanguageBinderTest, EventedBinderRelaysReloadsOfTheRegisteredBuilder)
{
    const auto builder = TextProviderBuilder::Create(QStringLiteral("Ns"), QStringLiteral("Res"), provider);
    ServiceContainer::Register<Framework::ITextProviderBuilder>(builder);
    ServiceContainer::Register<Framework::ITextProvider>(builder->TextProvider());

    std::vector<IResourcesChanged*> senders;
    EventedLanguageBinder binder([&](IResourcesChanged* sender) { senders.push_back(sender); }, QStringLiteral("Ns"),
                                 QStringLiteral("Translations"));
    builder->LoadResources(QStringLiteral(""));
    EXPECT_TRUE(senders.empty()); // not bound before its provider is first read

    // The first read of a text subscribes the binder to the registered builder. The reload before
    // it went unheard, so the next one is the first to be counted.
    EXPECT_EQ(binder.GetText(QStringLiteral("title")), QStringLiteral("Ns/Translations/title"));
    builder->LoadResources(QStringLiteral(""));
    ASSERT_EQ(senders.size(), 1U);
    EXPECT_EQ(senders[0], builder.get());
    (void)binder.TextProvider(); // binds once only
    builder->LoadResources(QStringLiteral(""));
    // One more reload adds one more sender; a second subscription would have added two.
    EXPECT_EQ(senders.size(), 2U);

    // A binder read before any builder is registered never binds.
    ServiceContainer::Register<Framework::ITextProviderBuilder>(nullptr);
    int early = 0;
    EventedLanguageBinder unbound([&](IResourcesChanged*) { ++early; }, QStringLiteral("Ns"), QStringLiteral("T"));
    (void)unbound.TextProvider();
    ServiceContainer::Register<Framework::ITextProviderBuilder>(builder);
    (void)unbound.TextProvider();
    builder->LoadResources(QStringLiteral(""));
    EXPECT_EQ(early, 0);
}

TEST_F(LanguageBinderTest, TheDefaultBinderUsesTheGeneralNamespaceOfItsFirstUse)
{
    // Drops a default binder that an earlier test may have created, so that Default() builds a new
    // one under the namespace "First".
    EventedLanguageBinder::SetDefault(nullptr);
    Localisation::SetGeneralNamespace(QStringLiteral("First"));
    const auto binder = EventedLanguageBinder::Default();
    Localisation::SetGeneralNamespace(QStringLiteral("Later"));
    EXPECT_EQ(EventedLanguageBinder::Default(), binder);
    EXPECT_EQ(binder->NamespaceName(), QStringLiteral("First"));
    EXPECT_EQ(binder->TypeName(), QStringLiteral("Translations"));
    // The fixture does not reset the default binder, so without this line one tied to "First"
    // would live on into later tests.
    EventedLanguageBinder::SetDefault(nullptr);
}

} // namespace
