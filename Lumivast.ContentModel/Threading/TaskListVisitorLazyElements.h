#pragma once

#include "Lumivast.ContentModel/Threading/ITaskListVisitorElements.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QCoro/QCoroGenerator>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Threading {

//! The elements of a collection of inputs, each converted only when the visitor reaches it, so
//! converted elements never pile up ahead of the workers (one conversion per element and
//! enumeration).
template <typename TInputElement, typename TListElement>
class TaskListVisitorLazyElements : public ITaskListVisitorElements<TListElement>
{
public:
    using Converter = std::function<TListElement(const TInputElement&)>;

    //! Stored as given; an empty converter fails when the first element is converted.
    TaskListVisitorLazyElements(std::vector<TInputElement> items, Converter converter)
        : _items(std::move(items))
        , _converter(std::move(converter))
    {
    }

    [[nodiscard]] std::int32_t Count() const override
    {
        return static_cast<std::int32_t>(_items.size());
    }

    [[nodiscard]] QCoro::Generator<TListElement> Elements() const override
    {
        for (const TInputElement& item : _items) {
            if (!_converter)
                throw Common::System::NullReferenceException(
                    QStringLiteral("The element converter is missing."));
            TListElement element = _converter(item);
            co_yield element;
        }
    }

private:
    const std::vector<TInputElement> _items;
    const Converter _converter;
};

} // namespace Lumivast::ContentModel::Threading
