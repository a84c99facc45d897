/*
 * Drives the cancellation wrapper with a recording source and checks when items are fetched, when
 * a stop request takes effect and when the source's iterators are released. The tests own a state
 * object; the source and its iterators only point to it, so copies made inside the wrapper still
 * report to the same place. The order pinned here is fetch first, then look at the token, then
 * hand out: a stop request costs one fetched item that the consumer doesn't get, while an
 * exhausted source ends without an exception.
 */
#include "Lumivast.Common/Types/CancelableLinq.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <utility>
#include <ranges>
#include <stdexcept>
#include <stop_token>
#include <vector>

using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::Types::CancelableLinq;

namespace {

using Strings = std::vector<QString>;

// A source that records what was fetched from it and how many of its iterators are alive.
class Probe : public std::ranges::view_interface<Probe>
{
public:
    // Lives in the test rather than in the probe, because the probe is passed on by value and the
    // results must be readable from outside. It has to outlive each probe and iterator that points
    // to it.
    struct State
    {
        Strings items{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        Strings fetched;
        int liveIterators = 0;
    };

    // Single-pass by design of its operators: postfix increment returns nothing and there is no
    // comparison between two iterators, only with the end sentinel. The wrapper therefore can't
    // rely on going over the items twice with one iterator.
    class Iterator
    {
    public:
        using value_type = QString;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        // The state must not be null here, since it is dereferenced at once; only the default
        // constructor leaves an iterator without a state.
        explicit Iterator(State* state)
            : _state(state)
        {
            ++_state->liveIterators;
        }
        // A copy counts as one more live iterator. As no move constructor is declared, a move also
        // runs this one, and the source of the move stays counted until it is destroyed.
        Iterator(const Iterator& other)
            : _state(other._state)
            , _index(other._index)
        {
            if (_state)
                ++_state->liveIterators;
        }
        Iterator& operator=(const Iterator& other)
        {
            // The copy raises the count, the swap gives it the old state, and its destructor then
            // lowers the count for that old state. This keeps the count balanced for
            // self-assignment and for iterators without a state as well.
            Iterator copy(other);
            std::swap(_state, copy._state);
            std::swap(_index, copy._index);
            return *this;
        }
        ~Iterator()
        {
            if (_state)
                --_state->liveIterators;
        }

        QString operator*() const
        {
            const QString& item = _state->items[_index];
            // Recorded on dereference, not on increment, so reading the same position twice would
            // leave two entries. That lets the tests detect an extra read.
            _state->fetched.push_back(item);
            return item;
        }
        Iterator& operator++()
        {
            ++_index;
            return *this;
        }
        void operator++(int) { ++_index; }
        bool operator==(std::default_sentinel_t) const { return _index >= _state->items.size(); }

    private:
        State* _state = nullptr;
        std::size_t _index = 0;
    };

    explicit Probe(State& state)
        : _state(&state)
    {
    }
    // Each call starts a new iterator at index 0, which is what makes a repeated enumeration
    // possible.
    Iterator begin() const { return Iterator(_state); }
    std::default_sentinel_t end() const { return {}; }

private:
    State* _state;
};

TEST(CancelableLinqTest, ANotCancelledEnumerationHandsOutEverythingAndCanRepeat)
{
    Probe::State probe;
    std::stop_source source;
    auto sequence = CancelableLinq::WithCancellation(Probe(probe), source.get_token());
    EXPECT_TRUE(probe.fetched.empty()); // nothing happens before the enumeration
    Strings seen;
    for (const QString& item : sequence)
        seen.push_back(item);
    EXPECT_EQ(seen, probe.items);
    seen.clear();
    for (const QString& item : sequence)
        seen.push_back(item);
    EXPECT_EQ(seen, probe.items); // a second enumeration starts over
    // Two passes over three items give 3 + 3 = 6 entries, so each item was read just once per
    // pass.
    EXPECT_EQ(probe.fetched.size(), 6u);
}

TEST(CancelableLinqTest, CancellationAfterAnItemFetchesTheNextAndHoldsItBack)
{
    Probe::State probe;
    std::stop_source source;
    Strings seen;
    try {
        for (const QString& item : CancelableLinq::WithCancellation(Probe(probe), source.get_token())) {
            seen.push_back(item);
            // The request arrives while a is being handled. The next step still reads b, then sees
            // the token and throws, so b is missing from seen.
            source.request_stop();
        }
        FAIL() << "expected OperationCanceledException";
    } catch (const OperationCanceledException&) {
    }
    EXPECT_EQ(seen, Strings{QStringLiteral("a")});
    EXPECT_EQ(probe.fetched, (Strings{QStringLiteral("a"), QStringLiteral("b")})); // b fetched, not handed out
}

TEST(CancelableLinqTest, AnExhaustedSourceEndsNormallyWhateverTheToken)
{
    std::stop_source source;
    // Stopped before the enumeration starts, yet the empty vector ends the loop without an
    // exception because there is no item to hold back.
    source.request_stop();
    int steps = 0;
    for (const int item : CancelableLinq::WithCancellation(std::vector<int>{}, source.get_token())) {
        (void)item;
        ++steps;
    }
    EXPECT_EQ(steps, 0);

    // Cancelled before the first step of a non-empty source: the first item is held back.
    const std::vector<int> numbers{1, 2};
    // The first step already happens in begin(), so the exception comes from that call and not
    // from a later increment.
    auto cancelled = CancelableLinq::WithCancellation(numbers, source.get_token());
    EXPECT_THROW((void)cancelled.begin(), OperationCanceledException);

    // Cancelled once the last item was handed out: the next step finds the source exhausted.
    std::stop_source late;
    std::vector<int> seen;
    for (const int item : CancelableLinq::WithCancellation(numbers, late.get_token())) {
        seen.push_back(item);
        // The stop comes after the last item, so the following step meets the end of the source
        // before the token matters, and the loop ends normally with both numbers seen.
        if (item == 2)
            late.request_stop();
    }
    EXPECT_EQ(seen, numbers);
}

TEST(CancelableLinqTest, TheSourceIteratorIsReleasedOnEveryWayOut)
{
    Probe::State probe;
    std::stop_source source;
    auto sequence = CancelableLinq::WithCancellation(Probe(probe), source.get_token());
    for (const QString& item : sequence) {
        (void)item;
        // One, not two: no additional copy of the source iterator may stay alive while an item is
        // being handled.
        EXPECT_EQ(probe.liveIterators, 1);
        break; // the consumer stops early
    }
    // The sequence itself is still in scope here, so the iterator must belong to the enumeration
    // and not to the sequence.
    EXPECT_EQ(probe.liveIterators, 0);
    for (const QString& item : sequence)
        (void)item;
    EXPECT_EQ(probe.liveIterators, 0); // exhausted
    try {
        for (const QString& item : sequence) {
            (void)item;
            source.request_stop();
        }
    } catch (const OperationCanceledException&) {
    }
    EXPECT_EQ(probe.liveIterators, 0); // cancelled

    // A failing source surfaces through the enumeration.
    const std::vector<int> numbers{1, 0};
    // The transform is lazy: 1 passes through, and the exception is thrown only when the second
    // element, 0, is read during the enumeration.
    auto failing = numbers | std::views::transform([](int n) {
                       if (n == 0)
                           throw std::runtime_error("source failed");
                       return n;
                   });
    std::stop_source never;
    std::vector<int> seen;
    EXPECT_THROW(
        {
            for (const int item : CancelableLinq::WithCancellation(failing, never.get_token()))
                seen.push_back(item);
        },
        std::runtime_error);
    EXPECT_EQ(seen, std::vector<int>{1});
}

} // namespace
