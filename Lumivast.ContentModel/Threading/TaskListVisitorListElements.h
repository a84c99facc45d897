/*
 * Owns a vector and gives the visitor its size as the total and its elements one by one.
 */
#pragma once

#include "Lumivast.ContentModel/Threading/ITaskListVisitorElements.h"

#include <QCoro/QCoroGenerator>

#include <cstdint>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Threading {

//! The elements of a ready collection, visited in collection order.
template <typename TListElement>
class TaskListVisitorListElements : public ITaskListVisitorElements<TListElement>
{
public:
    explicit TaskListVisitorListElements(std::vector<TListElement> items)
        : _items(std::move(items))
    {
    }

    [[nodiscard]] std::int32_t Count() const override
    {
        return static_cast<std::int32_t>(_items.size());
    }

    // The generator reads `_items` through `this`, so this object must outlive it.
    [[nodiscard]] QCoro::Generator<TListElement> Elements() const override
    {
        for (const TListElement& item : _items) {
            // The execution moves out of the yielded element, so yielding a copy keeps `_items`
            // whole.
            TListElement element = item;
            co_yield element;
        }
    }

private:
    const std::vector<TListElement> _items;
};

} // namespace Lumivast::ContentModel::Threading
