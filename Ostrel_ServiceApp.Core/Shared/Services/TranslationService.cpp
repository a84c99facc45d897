/*
 * Answers texts by field id from a list that is read from the signed-in user's database for the
 * current language. Setting the language loads nothing: lookups keep using the previous list until
 * the next load completes. One mutex guards the language and the list pointer, and is held only to
 * copy or replace them.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/TranslationService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Linq::Expressions::Col;
using Sync::Models::Translations;

TranslationService::TranslationService(
    std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService)
    : _userService(Lumivast::Common::SimpleContracts::NotNull(std::move(userService)))
{
}

QString TranslationService::CurrentLanguage() const
{
    const std::lock_guard lock(_mutex);
    return _currentLanguage;
}

void TranslationService::SetCurrentLanguage(QString language)
{
    const std::lock_guard lock(_mutex);
    _currentLanguage = std::move(language);
}

QString TranslationService::GetTranslationForFieldId(const QUuid& fieldId) const
{
    std::shared_ptr<const TranslationList> translations;
    {
        const std::lock_guard lock(_mutex);
        // The copied pointer keeps this list alive, so the scan below needs no lock even if a load
        // replaces it.
        translations = _translations;
    }
    if (!translations)
        throw Lumivast::Common::System::NullReferenceException(
            QStringLiteral("TranslationService.LoadTranslationsForCurrentLanguage() wurde nicht aufgerufen!"));
    for (const auto& translation : *translations)
        if (translation->TranslationFieldId == fieldId)
            return translation->Translation;
    // An unknown id gives an empty text, not an error.
    return QStringLiteral("");
}

QCoro::Task<> TranslationService::LoadTranslationsForCurrentLanguage()
{
    QCoro::Task<UserRepositories::RepositoryPtr<Translations>> opened = UserRepositories::For<Translations>(*_userService);
    const auto repository = co_await std::move(opened);
    // The language is read only once the repository is open; a change during the fetch does not
    // affect this load.
    QCoro::Task<TranslationList> fetched = repository->Fetch(Col(&Translations::LanguageCode) == CurrentLanguage());
    auto loaded = std::make_shared<const TranslationList>(co_await std::move(fetched));
    // Locked after the last co_await, since a mutex held across a suspension could block other
    // callers or be released on another thread.
    const std::lock_guard lock(_mutex);
    _translations = std::move(loaded);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
