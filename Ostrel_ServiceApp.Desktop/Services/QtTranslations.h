#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Desktop::Services {

//! Qt's own texts and formats in the application's language: the buttons and labels of the
//! dialogs Qt draws itself (the photo picker's "Öffnen", "Abbrechen") come from Qt's translation
//! catalogues, which Qt does not load on its own, and the month and day names, dates, numbers and
//! file sizes that Qt's controls and dialogs format (the calendar's "Dezember 2026", the file
//! dialog's "4,00 KiB") from the default locale, which is the system's unless set. Loads the
//! catalogues of the Qt modules the application shows texts of (qtbase, qtdeclarative) for
//! `language` from the folder Qt's translations are installed in (Debian: qt6-translations-l10n)
//! and installs them on the application, and makes `language` the default locale, both for as
//! long as this object lives. A language without catalogues (English, or none installed) keeps
//! Qt's English texts. Create and destroy it on the thread of the application object, after it
//! exists and before any other thread runs or any window is created: Qt reads the default locale
//! without a lock, and items take their locale when they are created.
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
    const QLocale _previousLocale;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
