#pragma once

#include "Lumivast.ContentModel/Querying/Linq/detail/PredicateEvaluator.h"
#include "Lumivast.ContentModel/Querying/Linq/detail/SortStatementBasedComparer.h"
#include "Lumivast.ContentModel/Querying/Predicate.h"
#include "Lumivast.ContentModel/Querying/SortStatement.h"

#include <algorithm>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Querying::Linq {

//! Filtering and sorting in-memory sequences of plain records (or pointers to them) with
//! predicates and sort statements. Items are read through their records' property
//! descriptions.
class EnumerableExtensions
{
public:
    EnumerableExtensions() = delete;

    //! The items of `enumerable` that satisfy `predicate`, as a lazy view: each item is tested
    //! while the view is enumerated, so failures (an unknown property, a type that does not
    //! compare, a filter value of another type) reach the code that enumerates it. The view
    //! refers to `enumerable` when it is an lvalue, which must then outlive it; it keeps a copy
    //! of the predicate.
    template <std::ranges::viewable_range R, typename TImplementation>
    [[nodiscard]] static auto Where(R&& enumerable, const Predicate<TImplementation>& predicate)
    {
        using Item = std::ranges::range_value_t<R>;
        return std::views::filter(
            std::forward<R>(enumerable),
            [evaluator = detail::PredicateEvaluator<Item, TImplementation>(),
             predicate = Predicate<TImplementation>(predicate)](const Item& item) {
                return evaluator.Evaluate(item, predicate);
            });
    }

    //! A new list of the items of `enumerable`, sorted at once by `statement`. Items that tie on
    //! every key keep their order.
    template <std::ranges::input_range R, typename TImplementation>
    [[nodiscard]] static std::vector<std::ranges::range_value_t<R>> OrderBy(
        R&& enumerable, const SortStatement<TImplementation>& statement)
    {
        using Item = std::ranges::range_value_t<R>;
        std::vector<Item> list;
        for (auto&& item : enumerable)
            list.push_back(item);
        const detail::SortStatementBasedComparer<Item, TImplementation> comparer(statement);
        std::stable_sort(list.begin(), list.end(), comparer);
        return list;
    }
};

} // namespace Lumivast::ContentModel::Querying::Linq
