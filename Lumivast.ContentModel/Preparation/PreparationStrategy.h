#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.ContentModel/Preparation/IPreparationStrategy.h"

#include <QString>

#include <any>
#include <concepts>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace Lumivast::ContentModel::Preparation {

//! The base of the preparation strategies from `TInput` to `TOutput`. An object input is taken
//! when it holds exactly a `TInput`; an empty object counts as the default `TInput`. The default
//! `TInput` (null for pointers) is accepted only when `AcceptDefaultValueAsInput` says so.
//! As an object, an output that cannot be copied is handed out in a std::shared_ptr<TOutput>.
//! `TInput` must be default-constructible and copyable.
template <typename TInput, typename TOutput>
class PreparationStrategy : public IPreparationStrategy<TInput, TOutput>
{
public:
    using IPreparationStrategy<TInput, TOutput>::CanPrepare;
    using IPreparationStrategy<TInput, TOutput>::Prepare;

    //! The type object inputs are tested against.
    [[nodiscard]] const std::type_info& InputType() const noexcept { return typeid(TInput); }

    [[nodiscard]] virtual bool AcceptDefaultValueAsInput() const { return false; }

    //! Whether `input` can be taken as a `TInput`, and that value in `safeInput` (the default
    //! `TInput` when it cannot).
    [[nodiscard]] bool SafeCastInput(const std::any& input, TInput& safeInput) const
    {
        safeInput = TInput();
        if (!input.has_value())
            return true;
        if (input.type() != InputType())
            return false;
        safeInput = std::any_cast<const TInput&>(input);
        return true;
    }

    [[nodiscard]] bool CanPrepare(const std::any& input) const override
    {
        TInput safeInput;
        return SafeCastInput(input, safeInput) && CanPrepare(safeInput);
    }

    //! Any input but the default one; the default one when `AcceptDefaultValueAsInput`.
    [[nodiscard]] bool CanPrepare(const TInput& input) const override
    {
        if constexpr (std::equality_comparable<TInput>) {
            if (input == TInput())
                return AcceptDefaultValueAsInput();
        }
        return true;
    }

    //! ArgumentException("input") for an input of another type.
    [[nodiscard]] TOutput Prepare(const std::any& input) override
    {
        TInput safeInput;
        if (!SafeCastInput(input, safeInput))
            throw Common::System::ArgumentException(
                Common::System::ShortTypeName(typeid(*this))
                    + QStringLiteral(" can not handle given input as instance of type ")
                    + Common::System::ShortTypeName(input.type()),
                QStringLiteral("input"));
        return Prepare(safeInput);
    }

    [[nodiscard]] std::any PrepareObject(const std::any& input) override
    {
        if constexpr (std::is_copy_constructible_v<TOutput>)
            return std::any(Prepare(input));
        else
            return std::any(std::make_shared<TOutput>(Prepare(input)));
    }

    [[nodiscard]] TOutput Prepare(const TInput& input) override = 0;

protected:
    PreparationStrategy() = default;
};

} // namespace Lumivast::ContentModel::Preparation
