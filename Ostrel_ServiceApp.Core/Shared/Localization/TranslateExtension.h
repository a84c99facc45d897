#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Localization/ResourceManager.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Localization {

class ILocalize;

//! The text of a key of the string table for page markup: a blank key gives the empty text, a key
//! the table does not hold gives the key itself, and a failing lookup is logged and also gives the
//! key. The culture is fixed at construction.
class TranslateExtension
{
public:
    //! The source of the localisation service; it may yield none or fail, and then the culture is
    //! the current one.
    using LocalizeSource = std::function<std::shared_ptr<ILocalize>()>;

    //! Over LocalizationResources.
    explicit TranslateExtension(const LocalizeSource& localize = {});
    //! Over another resource manager, which must outlive the extension.
    TranslateExtension(const LocalizeSource& localize, const IResourceManager& resourceManager);

    [[nodiscard]] const QString& Text() const noexcept { return _text; }
    void SetText(QString text) { _text = std::move(text); }
    [[nodiscard]] const QLocale& Culture() const noexcept { return _culture; }

    [[nodiscard]] QString ProvideValue() const;

private:
    QString _text = QStringLiteral("");
    QLocale _culture;
    const IResourceManager* _resourceManager;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
