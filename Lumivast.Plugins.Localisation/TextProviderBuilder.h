#pragma once

#include "Lumivast.Common/Collection/OrderedMap.h"
#include "Lumivast.Plugins.Localisation/Framework/IJsonDictionaryTextLoader.h"
#include "Lumivast.Plugins.Localisation/Framework/ITextProvider.h"
#include "Lumivast.Plugins.Localisation/Framework/ITextProviderBuilder.h"
#include "Lumivast.Plugins.Localisation/ILanguageBuilder.h"
#include "Lumivast.Plugins.Localisation/IResourcesChanged.h"

#include <memory>
#include <optional>
#include <utility>

namespace Lumivast::Plugins::Localisation {

//! Decides which text resources are loaded for which language folder, tracks the active folder
//! (at most one) and tells its listeners when the texts have been reloaded. Resource paths are
//! "{root}.{file}.json" for the default language and "{root}.{folder}.{file}.json" for a folder.
//!
//! Make builders with `Create`, which runs the start-up load after construction, so that the
//! overrides of a derived builder (its language folders, its resource files) take part in it.
//! Used from the thread that loads the languages; the event may be subscribed from any thread.
class TextProviderBuilder : public Framework::ITextProviderBuilder, public IResourcesChanged, public ILanguageBuilder
{
public:
    using LanguageMap = Common::Collection::OrderedMap<QString, bool>;
    using ResourceFileMap = Common::Collection::OrderedMap<QString, QString>;

    //! A builder of type `TBuilder` made from `args`, with its languages set up and the texts of
    //! its active language (the default one at first) loaded. ArgumentException when the
    //! builder lists a language folder twice.
    template <typename TBuilder = TextProviderBuilder, typename... Args>
    [[nodiscard]] static std::shared_ptr<TBuilder> Create(Args&&... args)
    {
        auto builder = std::make_shared<TBuilder>(std::forward<Args>(args)...);
        static_cast<TextProviderBuilder&>(*builder).Initialize();
        return builder;
    }

    //! Texts of the namespace from resources below "LocalisationResources.Text", through a new
    //! resource text provider that masks missing texts; the namespace becomes
    //! `Localisation::GeneralNamespace` once the start-up load is done.
    explicit TextProviderBuilder(QString nameSpaceName);
    //! `provider` serves as loader and as text provider.
    template <typename Provider>
        requires(std::derived_from<Provider, Framework::IJsonDictionaryTextLoader>
                 && std::derived_from<Provider, Framework::ITextProvider>)
    TextProviderBuilder(QString generalNamespaceKey, QString rootFolderForResources, std::shared_ptr<Provider> provider)
        : TextProviderBuilder(std::move(generalNamespaceKey), std::move(rootFolderForResources), provider, provider)
    {
    }
    TextProviderBuilder(QString generalNamespaceKey, QString rootFolderForResources,
                        std::shared_ptr<Framework::IJsonDictionaryTextLoader> textLoader,
                        std::shared_ptr<Framework::ITextProvider> textProvider);

    TextProviderBuilder(const TextProviderBuilder&) = delete;
    TextProviderBuilder& operator=(const TextProviderBuilder&) = delete;

    [[nodiscard]] ResourcesChangedEvent& ResourcesChanged() override { return _resourcesChanged; }
    [[nodiscard]] const std::shared_ptr<Framework::ITextProvider>& TextProvider() const noexcept { return _textProvider; }
    //! Folder name to active flag; none before the start-up.
    [[nodiscard]] const std::optional<LanguageMap>& Languages() const noexcept { return _languages; }

    //! Only the default language, without a folder: the single empty name.
    [[nodiscard]] std::optional<QStringList> LanguageFolder() const override;
    //! The empty string.
    [[nodiscard]] QString DefaultLanguage() const override;
    //! The first active folder; the empty string when there is none or no languages at all.
    [[nodiscard]] QString GetLanguageTag() const override;
    //! The dictionaries to load: type key to file name; "Translations" to "Translations".
    [[nodiscard]] virtual ResourceFileMap ResourceFiles() const;

    //! Makes every folder inactive, then `languageTag` active when it is a known folder.
    void UpdateLanguage(const QString& languageTag);
    [[nodiscard]] QString GetResourceFilePath(const QString& whichLocalisationFolder, const QString& whichFile) const;

    //! Loads each resource file for the folder and makes the folder active. A file that fails is
    //! logged at Warning ("Language file could not be loaded for ..."), the others are still
    //! loaded; nothing reaches the caller. Then raises `ResourcesChanged`, also when all failed.
    void LoadResources(const QString& whichLocalizationFolder) override;

protected:
    //! The language map from `LanguageFolder`, each folder inactive.
    void CreateLanguageDictionary();
    //! The start-up: the language map, then the texts of the active language.
    virtual void Initialize();

private:
    ResourcesChangedEvent _resourcesChanged;
    QString _generalNamespaceKey;
    QString _rootFolderForResources;
    std::shared_ptr<Framework::IJsonDictionaryTextLoader> _textLoader;
    std::shared_ptr<Framework::ITextProvider> _textProvider;
    std::optional<LanguageMap> _languages;
    // Set by the namespace constructor: the start-up makes the namespace the general one.
    QString _generalNamespaceToSet;
};

} // namespace Lumivast::Plugins::Localisation
