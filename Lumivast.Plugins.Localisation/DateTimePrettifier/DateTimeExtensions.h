#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Plugins.Localisation/Framework/ILanguageBinder.h"

#include <QString>

#include <memory>

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

//! Relative-date texts of date-times.
class DateTimeExtensions
{
public:
    DateTimeExtensions() = delete;

    //! The timestamp told relative to now, with the default configuration.
    [[nodiscard]] static QString Prettify(const Common::System::DateTime& timestamp,
                                          std::shared_ptr<Framework::ILanguageBinder> languageBinder);
};

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier
