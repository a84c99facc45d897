#pragma once

#include <QString>
#include <QStringList>

namespace Lumivast::Plugins::Localisation {

//! The names the localisation plug-in shares: resource folders, the general dictionary, and the
//! namespace its binders look texts up in.
class Localisation
{
public:
    Localisation() = delete;

    static inline const QString ResourcesRootFolder = QStringLiteral("LocalisationResources");
    static inline const QString TextFolder = QStringLiteral("LocalisationResources.Text");
    static inline const QString GeneralTranslations = QStringLiteral("Translations");

    //! The namespace of the general texts; "Lumivast" until a TextProviderBuilder is made for a
    //! namespace. Set once at start-up; thread-safe.
    [[nodiscard]] static QString GeneralNamespace();
    static void SetGeneralNamespace(QString generalNamespace);

    //! Appends the modules whose value converters bindings look up: the framework's (with its
    //! language value converter), then this library's.
    static void AddValueConverterAssemblies(QStringList& assemblies);
};

} // namespace Lumivast::Plugins::Localisation
