#pragma once

#include "Lumivast.Plugins.Localisation/Framework/ILanguageBinder.h"
#include "Lumivast.Plugins.Localisation/Framework/ViewModelBase.h"
#include "Lumivast.Plugins.Localisation/IResourcesChanged.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace Lumivast::Plugins::Localisation::ViewModels {

//! The base of view models that show texts: a language binder of their own (`TextSource`),
//! made on first use, that tells `RaiseTextSourceChanged` when the texts were reloaded; and on
//! the first initialisation in the process the texts of the current culture are loaded. Lives
//! on the GUI thread.
class LocalizedViewModel : public Framework::ViewModelBase
{
    Q_OBJECT

public:
    //! The view model's binder, made by `CreateLanguageBinder` on the first read.
    [[nodiscard]] std::shared_ptr<Framework::ILanguageBinder> TextSource();

    //! `UpdateTranslationLanguage`, then done.
    [[nodiscard]] QCoro::Task<void> Initialize() override;

    //! Once per process, when a text-provider builder is registered: loads the texts of the
    //! current culture's display name in lower case ("german (germany)"). A call without a
    //! registered builder does not count.
    static void UpdateTranslationLanguage();

    //! The display name of a culture: its language, and its territory in parentheses when it
    //! has one ("German (Germany)").
    [[nodiscard]] static QString CultureDisplayName(const QLocale& culture);

protected:
    explicit LocalizedViewModel(QObject* parent = nullptr);

    //! The namespace of the binder's texts; the general namespace.
    [[nodiscard]] virtual QString LanguageBinderNamespaceName() const;
    //! The type of the binder's texts; "Translations".
    [[nodiscard]] virtual QString LanguageBinderTypeName() const;
    //! An evented binder for the namespace and type, reporting to `RaiseTextSourceChanged`.
    [[nodiscard]] virtual std::shared_ptr<Framework::ILanguageBinder> CreateLanguageBinder();
    //! Told that the texts were reloaded; does nothing by default.
    virtual void RaiseTextSourceChanged(IResourcesChanged* sender);

private:
    std::shared_ptr<Framework::ILanguageBinder> _textSource;
};

} // namespace Lumivast::Plugins::Localisation::ViewModels
