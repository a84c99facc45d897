#pragma once

#include <QCoro/QCoroGenerator>

#include <cstdint>

namespace Lumivast::ContentModel::Threading {

//! The elements a task-list visitor visits: their count, read once per execution as the total
//! number of steps, and the elements themselves, enumerated once per execution. The sequence is
//! lazy: an element is produced when the visitor reaches it.
template <typename TListElement>
class ITaskListVisitorElements
{
public:
    virtual ~ITaskListVisitorElements() = default;

    [[nodiscard]] virtual std::int32_t Count() const = 0;
    //! A fresh enumeration of the elements; the source must outlive it.
    [[nodiscard]] virtual QCoro::Generator<TListElement> Elements() const = 0;
};

} // namespace Lumivast::ContentModel::Threading
