#pragma once

#include <QLocale>

namespace Ostrel_ServiceApp::Core::Shared::Localization {

//! The user's choice of culture, kept as a preference.
class ILocalize
{
public:
    virtual ~ILocalize() = default;
    //! The culture named by the preference "culture", "de-DE" while it is not set.
    [[nodiscard]] virtual QLocale GetCurrentCultureInfo() = 0;
    //! Stores the culture's name in the preference "culture".
    virtual void SetLocale(const QLocale& culture) = 0;

protected:
    ILocalize() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
