#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Collections/IEqualityComparer.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace Lumivast::ContentModel::Collections {

//! An equality built from two functions, for comparing records by a key or by their content.
//! Without a hash function every value hashes alike, which is always correct and only slower.
template <typename T>
class DelegateEqualityComparer final : public IEqualityComparer<T>
{
public:
    using EqualsFunction = std::function<bool(const T&, const T&)>;
    using HashFunction = std::function<std::size_t(const T&)>;

    //! Throws ArgumentNullException("equals") for an empty `equals`.
    explicit DelegateEqualityComparer(EqualsFunction equals, HashFunction hash = {})
        : _equals(std::move(equals))
        , _hash(std::move(hash))
    {
        if (!_equals)
            throw Common::System::ArgumentNullException(QStringLiteral("equals"));
    }

    [[nodiscard]] static std::shared_ptr<const IEqualityComparer<T>> Create(EqualsFunction equals,
                                                                            HashFunction hash = {})
    {
        return std::make_shared<const DelegateEqualityComparer>(std::move(equals), std::move(hash));
    }

    [[nodiscard]] bool Equals(const T& x, const T& y) const override { return _equals(x, y); }
    [[nodiscard]] std::size_t GetHashCode(const T& obj) const override
    {
        return _hash ? _hash(obj) : 0;
    }

private:
    EqualsFunction _equals;
    HashFunction _hash;
};

} // namespace Lumivast::ContentModel::Collections
