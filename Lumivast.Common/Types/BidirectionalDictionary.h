#pragma once

#include "Lumivast.Common/System/ArgumentException.h"

#include <QHash>
#include <QString>

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace Lumivast::Common::Types {

namespace detail {

//! A key the maps refuse: a null text or a null pointer.
template <typename K>
bool IsAbsentKey(const K& key)
{
    if constexpr (std::same_as<K, QString>) {
        return key.isNull();
    } else if constexpr (std::is_pointer_v<K> || std::is_null_pointer_v<K>) {
        return key == nullptr;
    } else if constexpr (requires { key.get(); key == nullptr; }) {
        return key == nullptr;
    } else {
        return false;
    }
}

template <typename K>
void RequireKey(const K& key)
{
    if (IsAbsentKey(key)) {
        throw System::ArgumentNullException(QStringLiteral("key"));
    }
}

template <typename K>
QString DuplicateKeyMessage(const K& key)
{
    QString message = QStringLiteral("An item with the same key has already been added.");
    if constexpr (std::same_as<K, QString>) {
        message += QStringLiteral(" Key: ") + key;
    } else if constexpr (std::is_arithmetic_v<K>) {
        message += QStringLiteral(" Key: ") + QString::number(key);
    }
    return message;
}

} // namespace detail

//! Maps values of one kind to values of another and back, for code tables translated in both
//! directions. AddValue keeps the maps consistent: every first has exactly one second, and the
//! reverse map sends each second to the earliest first added with it. Lookups that miss answer
//! the default value (a null text, zero); a null key (text or pointer) throws
//! ArgumentNullException("key"). Not thread-safe.
template <typename TFirst, typename TSecond>
class BidirectionalDictionary
{
public:
    using FirstToSecondMap = QHash<TFirst, TSecond>;
    using SecondToFirstMap = QHash<TSecond, TFirst>;

    BidirectionalDictionary() = default;
    //! Both maps filled by AddValue over the pairs of `firstToSecondDictionary` in its order.
    explicit BidirectionalDictionary(const FirstToSecondMap& firstToSecondDictionary)
    {
        for (auto it = firstToSecondDictionary.cbegin(); it != firstToSecondDictionary.cend(); ++it) {
            AddValue(it.key(), it.value());
        }
    }
    virtual ~BidirectionalDictionary() = default;
    BidirectionalDictionary(const BidirectionalDictionary&) = default;
    BidirectionalDictionary& operator=(const BidirectionalDictionary&) = default;
    BidirectionalDictionary(BidirectionalDictionary&&) noexcept = default;
    BidirectionalDictionary& operator=(BidirectionalDictionary&&) noexcept = default;

    [[nodiscard]] const FirstToSecondMap& FirstToSecondDictionary() const noexcept
    {
        return _firstToSecond;
    }
    //! Replaces the map; keeping both maps consistent is then the caller's business.
    void SetFirstToSecondDictionary(FirstToSecondMap value) { _firstToSecond = std::move(value); }
    [[nodiscard]] const SecondToFirstMap& SecondToFirstDictionary() const noexcept
    {
        return _secondToFirst;
    }
    void SetSecondToFirstDictionary(SecondToFirstMap value) { _secondToFirst = std::move(value); }

    [[nodiscard]] virtual bool ExistsInFirst(const TFirst& value) const
    {
        detail::RequireKey(value);
        return _firstToSecond.contains(value);
    }
    [[nodiscard]] virtual bool ExistsInSecond(const TSecond& value) const
    {
        detail::RequireKey(value);
        return _secondToFirst.contains(value);
    }
    [[nodiscard]] virtual TSecond GetSecondValue(const TFirst& value) const
    {
        return ExistsInFirst(value) ? _firstToSecond.value(value) : TSecond{};
    }
    [[nodiscard]] virtual TFirst GetFirstValue(const TSecond& value) const
    {
        return ExistsInSecond(value) ? _secondToFirst.value(value) : TFirst{};
    }

    //! Throws ArgumentException when `firstValue` is already a first (nothing changes then).
    void AddValue(const TFirst& firstValue, const TSecond& secondValue)
    {
        detail::RequireKey(firstValue);
        detail::RequireKey(secondValue);
        if (_firstToSecond.contains(firstValue)) {
            throw System::ArgumentException(detail::DuplicateKeyMessage(firstValue));
        }
        _firstToSecond.insert(firstValue, secondValue);
        if (!_secondToFirst.contains(secondValue)) {
            _secondToFirst.insert(secondValue, firstValue);
        }
    }

private:
    FirstToSecondMap _firstToSecond;
    SecondToFirstMap _secondToFirst;
};

} // namespace Lumivast::Common::Types
