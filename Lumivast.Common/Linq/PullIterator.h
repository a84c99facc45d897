#pragma once

#include <cstddef>
#include <iterator>

namespace Lumivast::Common::Linq {

//! An input iterator over a source that hands out its items one per call of
//! `bool Next(Item&)` (false once it is exhausted). The source is enumerated once; the end
//! iterator is the default-constructed one. The source must outlive its iterators and stay where
//! it is while they are in use.
template <typename Source, typename Item>
class PullIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = const Item*;
    using reference = const Item&;

    PullIterator() = default;
    explicit PullIterator(Source* source) : _source(source) { Advance(); }

    reference operator*() const { return _current; }
    pointer operator->() const { return &_current; }
    PullIterator& operator++()
    {
        Advance();
        return *this;
    }
    void operator++(int) { Advance(); }
    bool operator==(const PullIterator& other) const noexcept { return _source == other._source; }

private:
    void Advance()
    {
        if (!_source->Next(_current))
            _source = nullptr;
    }

    Source* _source = nullptr;
    Item _current{};
};

} // namespace Lumivast::Common::Linq
