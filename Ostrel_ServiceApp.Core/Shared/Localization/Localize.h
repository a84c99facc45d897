#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Localization/ILocalize.h"

#include <QString>

#include <memory>

class QSettings;

namespace Ostrel_ServiceApp::Core::Shared::Localization {

//! ILocalize over the application's settings (QSettings), key "culture".
class Localize final : public ILocalize
{
public:
    static constexpr const char* PreferenceKey = "culture";
    static constexpr const char* DefaultCulture = "de-DE";

    //! Over the given settings; none: the application's default QSettings.
    explicit Localize(std::shared_ptr<QSettings> settings = nullptr);
    ~Localize() override;

    [[nodiscard]] QLocale GetCurrentCultureInfo() override;
    void SetLocale(const QLocale& culture) override;

private:
    std::shared_ptr<QSettings> _settings;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
