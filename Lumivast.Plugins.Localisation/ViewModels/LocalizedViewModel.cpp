/*
 * Gives a view model a text binder made on demand and loads the current culture's texts once for
 * the whole process. The base `Initialize` runs the shared loading step, which resolves the
 * registered builder, asks it for the folder named after the culture and then sets a flag that
 * turns later calls into no-ops.
 */
#include "Lumivast.Plugins.Localisation/ViewModels/LocalizedViewModel.h"

#include "Lumivast.Plugins.Localisation/EventedLanguageBinder.h"
#include "Lumivast.Plugins.Localisation/Framework/ITextProviderBuilder.h"
#include "Lumivast.Plugins.Localisation/Framework/ServiceContainer.h"
#include "Lumivast.Plugins.Localisation/Localisation.h"

#include <QLocale>

#include <mutex>

namespace Lumivast::Plugins::Localisation::ViewModels {

namespace {

struct LanguageState
{
    // Re-entrant: a listener of the reload may initialise another view model.
    std::recursive_mutex lock;
    bool languageInitialized = false;
};

LanguageState& State()
{
    static LanguageState state;
    return state;
}

} // namespace

LocalizedViewModel::LocalizedViewModel(QObject* parent)
    : ViewModelBase(parent)
{
}

std::shared_ptr<Framework::ILanguageBinder> LocalizedViewModel::TextSource()
{
    // Made here rather than in the constructor, where the virtual calls would not reach a derived
    // class's overrides.
    if (!_textSource)
        _textSource = CreateLanguageBinder();
    return _textSource;
}

QCoro::Task<void> LocalizedViewModel::Initialize()
{
    UpdateTranslationLanguage();
    co_return;
}

void LocalizedViewModel::UpdateTranslationLanguage()
{
    auto& state = State();
    // Held during the whole load, so a second thread waits and then finds the flag set.
    std::lock_guard guard(state.lock);
    if (state.languageInitialized)
        return;
    const auto builder = Framework::ServiceContainer::TryResolve<Framework::ITextProviderBuilder>();
    if (!builder)
        return;
    builder->LoadResources(CultureDisplayName(QLocale()).toLower());
    // Set last: if `LoadResources` throws, the flag stays false and a later call tries again.
    state.languageInitialized = true;
}

QString LocalizedViewModel::CultureDisplayName(const QLocale& culture)
{
    const QString language = QLocale::languageToString(culture.language());
    if (culture.territory() == QLocale::AnyTerritory)
        return language;
    return QStringLiteral("%1 (%2)").arg(language, QLocale::territoryToString(culture.territory()));
}

QString LocalizedViewModel::LanguageBinderNamespaceName() const
{
    return Localisation::GeneralNamespace();
}

QString LocalizedViewModel::LanguageBinderTypeName() const
{
    return Localisation::GeneralTranslations;
}

std::shared_ptr<Framework::ILanguageBinder> LocalizedViewModel::CreateLanguageBinder()
{
    // The handler holds a plain `this`, so binder and view model do not keep each other alive.
    return std::make_shared<EventedLanguageBinder>([this](IResourcesChanged* sender) { RaiseTextSourceChanged(sender); },
                                                   LanguageBinderNamespaceName(), LanguageBinderTypeName());
}

void LocalizedViewModel::RaiseTextSourceChanged(IResourcesChanged* /*sender*/)
{
}

} // namespace Lumivast::Plugins::Localisation::ViewModels
