#pragma once

#include "Lumivast.ContentModel/Querying/Linq/EnumerableExtensions.h"
#include "Lumivast.ContentModel/Querying/Predicate.h"
#include "Lumivast.ContentModel/Querying/SortStatement.h"

#include <memory>
#include <ranges>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Querying {

//! A filter and a sort order, applied together to in-memory sequences. Either may be null (or
//! empty), which leaves that step out. Not synchronised.
class Query
{
public:
    explicit Query(std::shared_ptr<Predicate<>> filter = nullptr,
                   std::shared_ptr<SortStatement<>> sorting = nullptr)
        : _filter(std::move(filter))
        , _sorting(std::move(sorting))
    {
    }

    [[nodiscard]] const std::shared_ptr<Predicate<>>& Filter() const noexcept { return _filter; }
    void SetFilter(std::shared_ptr<Predicate<>> filter) { _filter = std::move(filter); }
    [[nodiscard]] const std::shared_ptr<SortStatement<>>& Sorting() const noexcept { return _sorting; }
    void SetSorting(std::shared_ptr<SortStatement<>> sorting) { _sorting = std::move(sorting); }

    //! The items that pass the filter, in the sort order.
    template <std::ranges::input_range R>
    [[nodiscard]] std::vector<std::ranges::range_value_t<R>> Fetch(R&& enumerable) const
    {
        return ApplySorting(ApplyFilter(std::forward<R>(enumerable)));
    }

    //! The items that pass the filter; all of them when there is no filter or it is empty.
    template <std::ranges::input_range R>
    [[nodiscard]] std::vector<std::ranges::range_value_t<R>> ApplyFilter(R&& enumerable) const
    {
        if (!_filter || !_filter->Any())
            return Copy(enumerable);
        return Copy(Linq::EnumerableExtensions::Where(enumerable, *_filter));
    }

    //! The items in the sort order; as they are when there is no sort order or it is empty.
    template <std::ranges::input_range R>
    [[nodiscard]] std::vector<std::ranges::range_value_t<R>> ApplySorting(R&& enumerable) const
    {
        if (!_sorting || !_sorting->Any())
            return Copy(enumerable);
        return Linq::EnumerableExtensions::OrderBy(enumerable, *_sorting);
    }

private:
    template <typename R>
    static std::vector<std::ranges::range_value_t<R>> Copy(R&& range)
    {
        std::vector<std::ranges::range_value_t<R>> list;
        for (auto&& item : range)
            list.push_back(item);
        return list;
    }

    std::shared_ptr<Predicate<>> _filter;
    std::shared_ptr<SortStatement<>> _sorting;
};

} // namespace Lumivast::ContentModel::Querying
