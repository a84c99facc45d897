#pragma once

#include <QObject>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Localization {

//! The string table for page markup, the form TranslateExtension takes in QML: the pages'
//! module makes it the singleton "Texts", and a page writes `Texts.get("LoginButton")` after
//! `import Ostrel_ServiceApp.Core`. A key the table does not hold gives the key itself. UI thread
//! only.
class TextLookup final : public QObject
{
    Q_OBJECT

public:
    explicit TextLookup(QObject* parent = nullptr);

    //! The name under which the pages find the lookup (the singleton of their module).
    static constexpr const char* ContextName = "Texts";

    [[nodiscard]] Q_INVOKABLE QString get(const QString& key) const;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
