#pragma once

#include "Lumivast.Common/Debugging/TrackableWeakReference.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Lumivast::Common::Debugging {

//! An ordered, growable list of tracking records with the two operations its owners need: the
//! objects still alive, and a report of every record. It takes no lock itself; its owners lock it.
template <typename T>
class TrackableWeakReferenceList
{
public:
    using Entry = TrackableWeakReference<T>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    void Add(Entry entry) { _entries.push_back(std::move(entry)); }
    //! Appends a new record for `reference`; ArgumentNullException("reference") for null.
    template <typename U>
    void Add(const std::shared_ptr<U>& reference)
    {
        _entries.emplace_back(reference);
    }

    [[nodiscard]] std::size_t Count() const noexcept { return _entries.size(); }
    [[nodiscard]] bool IsEmpty() const noexcept { return _entries.empty(); }
    [[nodiscard]] Entry& operator[](std::size_t index) { return _entries[index]; }
    [[nodiscard]] const Entry& operator[](std::size_t index) const { return _entries[index]; }
    void RemoveAt(std::size_t index) { _entries.erase(_entries.begin() + std::ptrdiff_t(index)); }
    void Clear() noexcept { _entries.clear(); }

    [[nodiscard]] iterator begin() noexcept { return _entries.begin(); }
    [[nodiscard]] iterator end() noexcept { return _entries.end(); }
    [[nodiscard]] const_iterator begin() const noexcept { return _entries.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return _entries.end(); }

    //! The tracked objects still alive, in list order; records of objects that are gone are
    //! removed on the way.
    [[nodiscard]] std::vector<std::shared_ptr<T>> DetermineLivingInstances()
    {
        std::vector<std::shared_ptr<T>> living;
        living.reserve(_entries.size());
        std::erase_if(_entries, [&living](const Entry& entry) {
            auto object = entry.Living();
            if (!object)
                return true;
            living.push_back(std::move(object));
            return false;
        });
        return living;
    }

    //! One line per record, each ended by a line break: "#{i} of type {type}: {text}" for a
    //! living object, followed by its stack trace when it has one; for a collected one "#{i} has
    //! been collected", or, with `allowCleanup`, nothing: the record is removed and the next one
    //! takes its number. An empty list gives an empty text.
    [[nodiscard]] QString ToString(bool allowCleanup)
    {
        QString text;
        std::size_t i = 0;
        while (i < _entries.size()) {
            if (!AppendEntry(text, i, !allowCleanup)) {
                RemoveAt(i);
                continue;
            }
            ++i;
        }
        return text;
    }
    //! The report without cleanup.
    [[nodiscard]] QString ToString() const
    {
        QString text;
        for (std::size_t i = 0; i < _entries.size(); ++i)
            (void)AppendEntry(text, i, true);
        return text;
    }

private:
    // Appends the line(s) of record `index`, numbered `index`. Answers whether the record is
    // to be kept: false for a collected object when `reportCollected` is off (nothing written).
    [[nodiscard]] bool AppendEntry(QString& text, std::size_t index, bool reportCollected) const
    {
        const Entry& entry = _entries[index];
        const auto living = entry.Living();
        const QString number = QString::number(index);
        if (!living) {
            if (!reportCollected)
                return false;
            text += QStringLiteral("#%1 has been collected\n").arg(number);
            return true;
        }
        text += QStringLiteral("#%1 of type %2: %3\n").arg(number, entry.TypeName(), entry.Text());
        if (!entry.StackTrace().isNull())
            text += entry.StackTrace() + QLatin1Char('\n');
        return true;
    }

    std::vector<Entry> _entries;
};

} // namespace Lumivast::Common::Debugging
