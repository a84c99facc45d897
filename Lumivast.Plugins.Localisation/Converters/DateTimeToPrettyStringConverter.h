#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Plugins.Localisation/Framework/ValueConverter.h"

#include <QString>

namespace Lumivast::Plugins::Localisation::Converters {

//! Shows a date-time as a relative-date text, with the language binder given as the converter
//! parameter.
class DateTimeToPrettyStringConverter : public Framework::ValueConverter<Common::System::DateTime, QString>
{
public:
    //! The relative text of `value`; the empty string when the parameter holds no binder.
    [[nodiscard]] QString Convert(const Common::System::DateTime& value, QMetaType targetType,
                                  const QVariant& parameter, const QLocale& culture) const override;
};

} // namespace Lumivast::Plugins::Localisation::Converters
