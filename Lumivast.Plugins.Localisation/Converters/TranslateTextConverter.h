#pragma once

#include "Lumivast.Plugins.Localisation/Framework/ValueConverter.h"

#include <QString>

namespace Lumivast::Plugins::Localisation::Converters {

//! Shows the text of an entry key, with the language binder given as the converter parameter.
class TranslateTextConverter : public Framework::ValueConverter<QString, QString>
{
public:
    //! The binder's text of `value`; a null text when the parameter holds no binder.
    [[nodiscard]] QString Convert(const QString& value, QMetaType targetType, const QVariant& parameter,
                                  const QLocale& culture) const override;
};

} // namespace Lumivast::Plugins::Localisation::Converters
