#include "Ostrel_ServiceApp.Desktop/Services/QtTranslations.h"

#include "Lumivast.Common/Debugging/Logger.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

namespace Ostrel_ServiceApp::Desktop::Services {

using Lumivast::Common::Debugging::Logger;

namespace {

// The modules whose texts appear on screen: qtbase holds the dialogs' standard buttons,
// qtdeclarative the texts of the dialogs and controls drawn in QML.
constexpr const char* Catalogues[] = {"qtbase", "qtdeclarative"};

} // namespace

QtTranslations::QtTranslations(const QLocale& language, const QString& folder)
    : _previousLocale(QLocale())
{
    QLocale::setDefault(language);
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    for (const char* catalogue : Catalogues) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(language, QString::fromLatin1(catalogue), QStringLiteral("_"), from)) {
            // Qt's texts are English: nothing to load for English itself.
            if (language.language() != QLocale::English)
                Logger::Warning(QStringLiteral("Qt's texts stay English: no catalogue %1 for %2 in %3")
                                    .arg(QString::fromLatin1(catalogue), language.name(), from));
            continue;
        }
        if (QCoreApplication::installTranslator(translator.get()))
            _translators.push_back(std::move(translator));
    }
}

QtTranslations::~QtTranslations()
{
    for (const auto& translator : _translators)
        QCoreApplication::removeTranslator(translator.get());
    QLocale::setDefault(_previousLocale);
}

QStringList QtTranslations::Installed() const
{
    QStringList names;
    for (const auto& translator : _translators)
        names.append(QFileInfo(translator->filePath()).completeBaseName());
    return names;
}

} // namespace Ostrel_ServiceApp::Desktop::Services
