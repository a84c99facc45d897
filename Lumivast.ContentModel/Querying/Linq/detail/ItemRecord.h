#pragma once

#include "Lumivast.Common/System/Exceptions.h"

#include <memory>
#include <type_traits>

namespace Lumivast::ContentModel::Querying::Linq::detail {

template <typename T>
struct RecordType
{
    using type = T;
};
template <typename T>
struct RecordType<std::shared_ptr<T>>
{
    using type = std::remove_const_t<T>;
};
template <typename T>
struct RecordType<T*>
{
    using type = std::remove_const_t<T>;
};

//! The record an item of a sequence stands for: the item itself, or what its pointer holds.
template <typename Item>
using RecordOf = typename RecordType<std::remove_cvref_t<Item>>::type;

//! The record of `item`; NullReferenceException for a null pointer.
template <typename Item>
const RecordOf<Item>& Record(const Item& item)
{
    if constexpr (std::is_same_v<RecordOf<Item>, std::remove_cvref_t<Item>>) {
        return item;
    } else {
        if (!item)
            throw Common::System::NullReferenceException();
        return *item;
    }
}

} // namespace Lumivast::ContentModel::Querying::Linq::detail
