#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The server-side translations of the current language, loaded into memory: names and labels
//! of the domain are stored as GUIDs of translation fields and become texts here.
class ITranslationService
{
public:
    virtual ~ITranslationService() = default;

    [[nodiscard]] virtual QString CurrentLanguage() const = 0;
    //! The loaded translation of the field, or the empty text. NullReferenceException
    //! "TranslationService.LoadTranslationsForCurrentLanguage() wurde nicht aufgerufen!" before
    //! the first load.
    [[nodiscard]] virtual QString GetTranslationForFieldId(const QUuid& fieldId) const = 0;
    //! Stores the language; the loaded translations stay until the next load.
    virtual void SetCurrentLanguage(QString language) = 0;
    //! Loads the translations whose language code equals the current language exactly.
    [[nodiscard]] virtual QCoro::Task<> LoadTranslationsForCurrentLanguage() = 0;

protected:
    ITranslationService() = default;
    ITranslationService(const ITranslationService&) = delete;
    ITranslationService& operator=(const ITranslationService&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
