#pragma once

#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Querying/ValueComparisionType.h"
#include "Lumivast.ContentModel/detail/ObjectText.h"

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

namespace Lumivast::ContentModel::Querying {

//! A test of one property of the filtered items against a value: "Name Equal Mould A".
//! `PropertyFilterExpression<>` holds the value as an object; `PropertyFilterExpression<TValue>`
//! reads and writes the same value as a `TValue`. Not synchronised.
template <typename TValue = BoxedObject>
class PropertyFilterExpression;

template <>
class PropertyFilterExpression<BoxedObject>
{
public:
    //! Stores the three as they are, without checks.
    PropertyFilterExpression(QString propertyName, BoxedObject value, ValueComparisionType type)
        : _propertyName(std::move(propertyName))
        , _value(std::move(value))
        , _type(type)
    {
    }
    virtual ~PropertyFilterExpression() = default;
    PropertyFilterExpression(const PropertyFilterExpression&) = default;
    PropertyFilterExpression& operator=(const PropertyFilterExpression&) = default;

    //! The name of a public property of the filtered items.
    [[nodiscard]] const QString& PropertyName() const noexcept { return _propertyName; }
    //! The value compared with; the null object stands for none.
    [[nodiscard]] const BoxedObject& Value() const noexcept { return _value; }
    void SetValue(BoxedObject value) { _value = std::move(value); }
    [[nodiscard]] ValueComparisionType Type() const noexcept { return _type; }
    void SetType(ValueComparisionType type) noexcept { _type = type; }

    //! "{property} {comparison} {value}", e.g. "Number Equal 12".
    [[nodiscard]] virtual QString ToString() const
    {
        return QStringLiteral("%1 %2 %3").arg(_propertyName, ContentModel::detail::ObjectText(_type),
                                              _value.ToString());
    }

private:
    QString _propertyName;
    BoxedObject _value;
    ValueComparisionType _type;
};

template <typename TValue>
class PropertyFilterExpression : public PropertyFilterExpression<BoxedObject>
{
public:
    PropertyFilterExpression(QString propertyName, TValue value, ValueComparisionType type)
        : PropertyFilterExpression<BoxedObject>(std::move(propertyName), Box(std::move(value)), type)
    {
    }

    //! The stored value as a `TValue`: the default `TValue` when it is null, InvalidCastException
    //! when it was replaced by an object of another type.
    [[nodiscard]] TValue Value() const
    {
        const BoxedObject& value = PropertyFilterExpression<BoxedObject>::Value();
        if constexpr (ContentModel::detail::IsOptional<TValue>::value) {
            if (value.IsNull())
                return std::nullopt;
            return value.Get<typename TValue::value_type>();
        } else {
            if (value.IsNull())
                return TValue();
            return value.Get<TValue>();
        }
    }
    void SetValue(TValue value) { PropertyFilterExpression<BoxedObject>::SetValue(Box(std::move(value))); }
};

} // namespace Lumivast::ContentModel::Querying
