#pragma once

#include "Lumivast.Common/Serializing/ValueCodec.h"

#include <QStringList>

#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace Lumivast::Common::Serializing {

//! The allow-list of a serializer that writes type names: the types that may stand behind a
//! declared std::shared_ptr of one of their bases. Reading creates a registered type only where
//! the text names it in such a place; a text naming any other type fails. Writing a pointer whose
//! run-time type is registered writes that type's members and name. Fill it before use; reading
//! and writing only look it up, so a filled registry may be shared between threads.
class ValueTypeRegistry
{
public:
    //! Allows R behind std::shared_ptr<Base> for each of `Bases` (and behind std::shared_ptr<R>).
    template <typename R, typename... Bases>
    ValueTypeRegistry& Allow()
    {
        static_assert(sizeof...(Bases) > 0, "Name the declared base types under which R may appear");
        static_assert((std::is_base_of_v<Bases, R> && ...), "R must derive from each base");
        const QString name = System::FullTypeName<R>();
        (AddUnder<R, Bases>(name), ...);
        if (!_names.contains(name)) {
            _names.append(name);
        }
        return *this;
    }

    [[nodiscard]] bool IsAllowed(const QString& typeName) const { return _names.contains(typeName); }
    [[nodiscard]] const QStringList& AllowedTypeNames() const noexcept { return _names; }

private:
    template <typename R, typename Base>
    void AddUnder(const QString& name)
    {
        _readers[{std::type_index(typeid(std::shared_ptr<Base>)), name}] =
            [](const ValueNode& node, const ValueReadContext& context, const QString& path) {
                auto value = std::make_shared<R>();
                ReadValueNode(node, *value, context, path);
                return std::any(std::shared_ptr<Base>(std::move(value)));
            };
        if constexpr (std::is_polymorphic_v<Base>) {
            _writers[{std::type_index(typeid(std::shared_ptr<Base>)), std::type_index(typeid(R))}] =
                [](const void* object, const ValueWriteContext& context) {
                    const Base* base = static_cast<const Base*>(object);
                    return ToValueNode(dynamic_cast<const R&>(*base), context);
                };
        }
    }

    friend const detail::NodeReader* detail::FindReader(const ValueTypeRegistry*, std::type_index,
                                                         const QString&);
    friend const detail::NodeWriter* detail::FindWriter(const ValueTypeRegistry*, std::type_index,
                                                         std::type_index);

    std::map<std::pair<std::type_index, QString>, detail::NodeReader> _readers;
    std::map<std::pair<std::type_index, std::type_index>, detail::NodeWriter> _writers;
    QStringList _names;
};

} // namespace Lumivast::Common::Serializing
