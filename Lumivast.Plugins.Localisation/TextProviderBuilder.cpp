/*
 * Turns a language folder name into resource paths, hands each path to the text loader and records
 * the folder as active when a file loads. The start-up builds the folder map first and then loads
 * the default texts, because only folders already in the map can be marked active. A failing file
 * does not end the loop, and listeners are told once, after it, on the calling thread.
 */
#include "Lumivast.Plugins.Localisation/TextProviderBuilder.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.Plugins.Localisation/Framework/EmbeddedResourceJsonDictionaryTextProvider.h"
#include "Lumivast.Plugins.Localisation/Localisation.h"

namespace Lumivast::Plugins::Localisation {

using Common::Debugging::Logger;

TextProviderBuilder::TextProviderBuilder(QString nameSpaceName)
    : TextProviderBuilder(nameSpaceName, Localisation::TextFolder,
                          std::make_shared<Framework::EmbeddedResourceJsonDictionaryTextProvider>(true))
{
    // Copied above and moved only here, since the delegated constructor runs first.
    _generalNamespaceToSet = std::move(nameSpaceName);
}

TextProviderBuilder::TextProviderBuilder(QString generalNamespaceKey, QString rootFolderForResources,
                                         std::shared_ptr<Framework::IJsonDictionaryTextLoader> textLoader,
                                         std::shared_ptr<Framework::ITextProvider> textProvider)
    : _generalNamespaceKey(std::move(generalNamespaceKey))
    , _rootFolderForResources(std::move(rootFolderForResources))
    , _textLoader(std::move(textLoader))
    , _textProvider(std::move(textProvider))
{
}

void TextProviderBuilder::Initialize()
{
    CreateLanguageDictionary();
    LoadResources(GetLanguageTag());
    // A null name leaves the general namespace as it is; an empty, non-null one would replace it.
    if (!_generalNamespaceToSet.isNull())
        Localisation::SetGeneralNamespace(_generalNamespaceToSet);
}

std::optional<QStringList> TextProviderBuilder::LanguageFolder() const
{
    return QStringList{QStringLiteral("")};
}

QString TextProviderBuilder::DefaultLanguage() const
{
    return QStringLiteral("");
}

TextProviderBuilder::ResourceFileMap TextProviderBuilder::ResourceFiles() const
{
    ResourceFileMap files;
    files.Add(Localisation::GeneralTranslations, Localisation::GeneralTranslations);
    return files;
}

void TextProviderBuilder::CreateLanguageDictionary()
{
    // Starts afresh on a repeated call. Without folders the map is present but empty, and
    // `UpdateLanguage` then does nothing.
    _languages.emplace();
    const auto folders = LanguageFolder();
    if (!folders)
        return;
    for (const QString& folder : *folders)
        _languages->Add(folder, false);
}

QString TextProviderBuilder::GetLanguageTag() const
{
    if (!_languages)
        return QStringLiteral("");
    for (const auto& [folder, active] : *_languages) {
        if (active)
            return folder;
    }
    return QStringLiteral("");
}

void TextProviderBuilder::UpdateLanguage(const QString& languageTag)
{
    if (!_languages || _languages->IsEmpty())
        return;
    for (auto& [folder, active] : *_languages)
        active = false;
    // With the default single folder "", a tag such as "german (germany)" is not found, so no
    // folder stays active and `GetLanguageTag` falls back to the empty string.
    if (bool* active = _languages->TryGet(languageTag))
        *active = true;
}

QString TextProviderBuilder::GetResourceFilePath(const QString& whichLocalisationFolder, const QString& whichFile) const
{
    if (whichLocalisationFolder.isEmpty())
        return QStringLiteral("%1.%2.json").arg(_rootFolderForResources, whichFile);
    // Root "LocalisationResources.Text", folder "german (germany)" and file "Translations" give
    // "LocalisationResources.Text.german (germany).Translations.json".
    return QStringLiteral("%1.%2.%3.json").arg(_rootFolderForResources, whichLocalisationFolder, whichFile);
}

void TextProviderBuilder::LoadResources(const QString& whichLocalizationFolder)
{
    for (const auto& [typeKey, fileName] : ResourceFiles()) {
        try {
            _textLoader->LoadJsonDictionary(_generalNamespaceKey, typeKey,
                                            GetResourceFilePath(whichLocalizationFolder, fileName));
            // Reached only when the loader did not throw, so if every file fails the previously
            // active folder stays active.
            UpdateLanguage(whichLocalizationFolder);
        } catch (...) {
            Logger::Warning(QStringLiteral("Language file could not be loaded for %1.%2 - %3")
                                .arg(whichLocalizationFolder,
                                     QStringLiteral("[") + typeKey + QStringLiteral(", ") + fileName
                                         + QStringLiteral("]"),
                                     Common::System::ExceptionFullText(std::current_exception())));
        }
    }
    _resourcesChanged.Raise(this);
}

} // namespace Lumivast::Plugins::Localisation
