#pragma once

#include "Lumivast.Common/Parser/Extensions/TypeExtensions.h"
#include "Lumivast.Common/Parser/Utils/FixedWidthParserUtils.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QStringList>

#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::Common::Parser {

//! The records of fixed-width lines, parsed lazily: nothing is read until the sequence is first
//! advanced (`begin`), and each step parses the next line that is wide enough; shorter lines are
//! skipped. A failure of a converter or of an assignment is thrown by the step that met it; the
//! records taken before stay valid. Each `begin` starts over. Single-pass iterators.
template <typename T>
    requires std::default_initializable<T>
class FixedWidthSequence
{
    struct State
    {
        QStringList lines;
        std::vector<Attributes::FixedWidthProperty<T>> properties;
        std::int32_t minimumWidth = 0;
        qsizetype next = 0;
        std::optional<T> current;
    };

public:
    class iterator
    {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;

        [[nodiscard]] T& operator*() const { return *_state->current; }
        [[nodiscard]] T* operator->() const { return &*_state->current; }
        iterator& operator++()
        {
            Advance(*_state);
            return *this;
        }
        void operator++(int) { ++*this; }
        [[nodiscard]] friend bool operator==(const iterator& it, std::default_sentinel_t) noexcept
        {
            return !it._state || !it._state->current;
        }

    private:
        friend class FixedWidthSequence;
        explicit iterator(std::shared_ptr<State> state) : _state(std::move(state)) {}

        std::shared_ptr<State> _state;
    };

    //! The records of `lines`; without lines the first advance fails with
    //! ArgumentNullException("lines").
    explicit FixedWidthSequence(std::optional<QStringList> lines) : _lines(std::move(lines)) {}

    //! The first record: takes the record's fields (InvalidOperationException when it has none)
    //! and parses up to the first wide-enough line.
    [[nodiscard]] iterator begin() const
    {
        if (!_lines)
            throw System::ArgumentNullException(QStringLiteral("lines"));
        auto state = std::make_shared<State>();
        state->lines = *_lines;
        state->properties = Extensions::TypeExtensions::GetFixedWidthAttributedProperties<T>();
        state->minimumWidth = Utils::FixedWidthParserUtils::CheckMinStringWidth(state->properties);
        Advance(*state);
        return iterator(std::move(state));
    }
    [[nodiscard]] std::default_sentinel_t end() const noexcept { return {}; }

    //! Every record, parsed at once.
    [[nodiscard]] std::vector<T> ToVector() const
    {
        std::vector<T> records;
        for (auto& record : *this)
            records.push_back(std::move(record));
        return records;
    }

private:
    static void Advance(State& state)
    {
        state.current.reset();
        while (state.next < state.lines.size()) {
            const QString& line = state.lines[state.next++];
            if (line.size() < state.minimumWidth)
                continue;
            state.current = Parse(state, line);
            return;
        }
    }

    static T Parse(const State& state, const QString& line)
    {
        T record;
        for (const auto& property : state.properties) {
            const auto& attribute = property.Attribute();
            const QString slice = line.mid(attribute.From, attribute.Length);
            auto converter = Utils::FixedWidthParserUtils::CreateConverterFromType(attribute.Converter);
            if (!converter)
                converter = property.MapConverter();
            property.SetValue(record, Utils::FixedWidthParserUtils::ConvertWithConverter(*converter, slice));
        }
        return record;
    }

    std::optional<QStringList> _lines;
};

} // namespace Lumivast::Common::Parser
