#pragma once

#include <QObject>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Localization {

//! The string table for page markup, the form TranslateExtension takes in QML: the page host
//! publishes one instance as "Texts", and a page writes `Texts.get("LoginButton")`. A key the
//! table does not hold gives the key itself. UI thread only.
class TextLookup final : public QObject
{
    Q_OBJECT

public:
    explicit TextLookup(QObject* parent = nullptr);

    //! The name under which the pages find the lookup.
    static constexpr const char* ContextName = "Texts";

    [[nodiscard]] Q_INVOKABLE QString get(const QString& key) const;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
