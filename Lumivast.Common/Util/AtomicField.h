#pragma once

#include "Lumivast.Common/System/Exceptions.h"

#include <functional>
#include <memory>
#include <mutex>

namespace Lumivast::Common::Util {

//! The synchronous twin of AsyncAtomicField: one value created on demand by a creation function,
//! under a re-entrant lock, so concurrent callers create it once. A failed creation leaves the
//! field empty. Thread-safe.
template <typename T>
class AtomicField
{
public:
    using CreationFunction = std::function<std::shared_ptr<T>()>;

    explicit AtomicField(CreationFunction creationFunction = {})
        : _creationFunction(std::move(creationFunction))
    {
    }
    AtomicField(const AtomicField&) = delete;
    AtomicField& operator=(const AtomicField&) = delete;

    //! The current value, or one created by `creationFunctionOverwrite` (when given) or else by
    //! the constructor's function; NullReferenceException when there is no function to call or
    //! the function gave null, the function's own failure unchanged.
    [[nodiscard]] std::shared_ptr<T> GetOrCreate(const CreationFunction& creationFunctionOverwrite = {})
    {
        std::lock_guard guard(_lock);
        if (_value)
            return _value;
        const CreationFunction& create =
            creationFunctionOverwrite ? creationFunctionOverwrite : _creationFunction;
        if (!create)
            throw System::NullReferenceException(QStringLiteral(
                "AtomicField has no current value and no creation function to create one!"));
        auto created = create();
        if (!created)
            throw System::NullReferenceException(QStringLiteral(
                "Eine Erstellungsfunktion hat den ungültigen Wert null zurückgegeben!"));
        _value = created;
        return created;
    }

    //! Forgets the current value (waiting for a creation in progress on another thread).
    void Clear()
    {
        std::lock_guard guard(_lock);
        _value.reset();
    }

private:
    std::recursive_mutex _lock;
    CreationFunction _creationFunction;
    std::shared_ptr<T> _value;
};

} // namespace Lumivast::Common::Util
