#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Desktop::Services {

//! Qt's own texts in the application's language: the buttons and labels of the dialogs Qt draws
//! itself (the photo picker's "Öffnen", "Abbrechen") come from Qt's translation catalogues, which
//! Qt does not load on its own. Loads the catalogues of the Qt modules the application shows
//! texts of (qtbase, qtdeclarative) for `language` from the folder Qt's translations are installed
//! in (Debian: qt6-translations-l10n) and installs them on the application for as long as this
//! object lives. A language without catalogues (English, or none installed) keeps Qt's English
//! texts. Create and destroy it on the thread of the application object, after it exists.
class QtTranslations final
{
public:
    //! `folder` empty: Qt's installed translations folder.
    explicit QtTranslations(const QLocale& language, const QString& folder = QString());
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    //! The catalogues that were found and installed, by file name without suffix ("qtbase_de").
    [[nodiscard]] QStringList Installed() const;

private:
    std::vector<std::unique_ptr<QTranslator>> _translators;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
