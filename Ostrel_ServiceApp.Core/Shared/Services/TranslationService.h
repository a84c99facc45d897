#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ITranslationService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Translations.h"

#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The translations of one language in memory. A load builds its list apart and publishes it in
//! one pointer swap, and a published list never changes, so a lookup that overlaps a load answers
//! from the old or the new list, never from a partial one. A failed load keeps the previous list.
class TranslationService final : public ITranslationService
{
public:
    static inline const QString DefaultLanguage = QStringLiteral("de-DE");

    //! ArgumentNullException for none.
    explicit TranslationService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService);

    [[nodiscard]] QString CurrentLanguage() const override;
    [[nodiscard]] QString GetTranslationForFieldId(const QUuid& fieldId) const override;
    void SetCurrentLanguage(QString language) override;
    [[nodiscard]] QCoro::Task<> LoadTranslationsForCurrentLanguage() override;

private:
    using TranslationList = std::vector<std::shared_ptr<Sync::Models::Translations>>;

    const std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> _userService;
    mutable std::mutex _mutex;
    QString _currentLanguage = DefaultLanguage;
    //! None until the first load completes.
    std::shared_ptr<const TranslationList> _translations;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
