#pragma once

#include "Lumivast.Plugins.Localisation/Framework/ILanguageBinder.h"

#include <QLocale>
#include <QMetaType>
#include <QVariant>

#include <memory>

namespace Lumivast::Plugins::Localisation::Framework {

//! The base of a value converter between a bound value of `TFrom` and a shown value of `TTo`,
//! with the converter parameter and culture a binding supplies. A language binder travels as a
//! parameter in a QVariant holding std::shared_ptr<ILanguageBinder>.
template <typename TFrom, typename TTo>
class ValueConverter
{
public:
    virtual ~ValueConverter() = default;

    [[nodiscard]] virtual TTo Convert(const TFrom& value, QMetaType targetType, const QVariant& parameter,
                                      const QLocale& culture) const = 0;

    //! The language binder held by a converter parameter, or null.
    [[nodiscard]] static std::shared_ptr<ILanguageBinder> LanguageBinderOf(const QVariant& parameter)
    {
        if (parameter.metaType() != QMetaType::fromType<std::shared_ptr<ILanguageBinder>>())
            return nullptr;
        return parameter.value<std::shared_ptr<ILanguageBinder>>();
    }

protected:
    ValueConverter() = default;
    ValueConverter(const ValueConverter&) = default;
    ValueConverter& operator=(const ValueConverter&) = default;
};

} // namespace Lumivast::Plugins::Localisation::Framework
