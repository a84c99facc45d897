#pragma once

#include <any>

namespace Lumivast::ContentModel::Preparation {

//! Strategies that turn an input of one type into an output of another. `IPreparationStrategy<>`
//! takes and gives objects (std::any; an empty one is no input); `IPreparationStrategy<TOutput>`
//! gives a `TOutput`; `IPreparationStrategy<TInput, TOutput>` also takes a `TInput` directly.
template <typename... Types>
class IPreparationStrategy;

template <>
class IPreparationStrategy<>
{
public:
    virtual ~IPreparationStrategy() = default;

    [[nodiscard]] virtual bool CanPrepare(const std::any& input) const = 0;
    //! The output as an object.
    [[nodiscard]] virtual std::any PrepareObject(const std::any& input) = 0;
};

template <typename TOutput>
class IPreparationStrategy<TOutput> : public IPreparationStrategy<>
{
public:
    [[nodiscard]] virtual TOutput Prepare(const std::any& input) = 0;
};

template <typename TInput, typename TOutput>
class IPreparationStrategy<TInput, TOutput> : public IPreparationStrategy<TOutput>
{
public:
    using IPreparationStrategy<>::CanPrepare;
    using IPreparationStrategy<TOutput>::Prepare;

    [[nodiscard]] virtual bool CanPrepare(const TInput& input) const = 0;
    [[nodiscard]] virtual TOutput Prepare(const TInput& input) = 0;
};

} // namespace Lumivast::ContentModel::Preparation
