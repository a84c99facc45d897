/*
 * Answers questions about a registered type and converts type-erased instances to its bases and
 * interfaces. Parents are kept as type indexes and resolved through the owning module's registry
 * at each call, so the walks go from one description to the next. The casts start from a pointer
 * to exactly the described type, which is what CreateInstance hands out.
 */
#include "Lumivast.Common/Types/TypeInfo.h"

#include "Lumivast.Common/Types/ModuleInfo.h"
#include "Lumivast.Common/Types/TypeRegistry.h"
#include "Lumivast.Common/System/TypeName.h"

namespace Lumivast::Common::Types {

namespace {

// The part of a full name before template arguments, which may hold dots of their own.
qsizetype NamespaceEnd(const QString& fullName)
{
    const qsizetype templateStart = fullName.indexOf(QLatin1Char('<'));
    // For "A.B<C.D>" the search starts at index 2, just before "<", and finds the dot at 1: the
    // namespace is "A" and the name "B<C.D>".
    const qsizetype searchFrom = templateStart < 0 ? fullName.size() - 1 : templateStart - 1;
    // A start of -1 must not reach lastIndexOf, where it means the last character: "<A.B>" would
    // then be split at a dot inside its arguments.
    return searchFrom < 0 ? -1 : fullName.lastIndexOf(QLatin1Char('.'), searchFrom);
}

} // namespace

TypeInfo::TypeInfo(Key, const ModuleInfo& module, std::type_index type, QString fullName)
    : _module(&module)
    , _type(type)
    , _fullName(std::move(fullName))
{
    const qsizetype end = NamespaceEnd(_fullName);
    _namespace = end < 0 ? QStringLiteral("") : _fullName.left(end);
}

QString TypeInfo::Name() const
{
    const qsizetype end = NamespaceEnd(_fullName);
    return end < 0 ? _fullName : _fullName.mid(end + 1);
}

const TypeInfo* TypeInfo::Lookup(std::type_index type) const
{
    return _module->Registry().Find(type);
}

const TypeInfo* TypeInfo::BaseType() const
{
    return _base ? Lookup(_base->Type) : nullptr;
}

std::vector<const TypeInfo*> TypeInfo::Interfaces() const
{
    std::vector<const TypeInfo*> interfaces;
    for (const Parent& parent : _interfaces) {
        // An interface that is declared but not registered is left out here, though IsAssignableTo
        // still recognises it.
        if (const TypeInfo* info = Lookup(parent.Type))
            interfaces.push_back(info);
    }
    return interfaces;
}

const TypeInfo* TypeInfo::GenericTypeDefinition() const
{
    return _genericDefinition ? Lookup(*_genericDefinition) : nullptr;
}

bool TypeInfo::IsAssignableTo(std::type_index target) const
{
    if (_type == target)
        return true;
    auto reaches = [&](const Parent& parent) {
        // Compared before the lookup, so a direct parent matches even when it is not registered;
        // only what lies above it is then out of reach.
        if (parent.Type == target)
            return true;
        const TypeInfo* info = Lookup(parent.Type);
        return info && info->IsAssignableTo(target);
    };
    if (_base && reaches(*_base))
        return true;
    for (const Parent& parent : _interfaces) {
        if (reaches(parent))
            return true;
    }
    return false;
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const
{
    for (const TypeInfo* current = this; current && current->_base; current = current->BaseType()) {
        if (current->_base->Type == other._type)
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<const Attributes::Attribute>> TypeInfo::GetCustomAttributes(bool inherit) const
{
    std::vector<std::shared_ptr<const Attributes::Attribute>> attributes = _attributes;
    if (!inherit)
        return attributes;
    // The inheritable test applies to bases only; the type's own attributes are returned whatever
    // it says. Interfaces contribute nothing, and repeated kinds are kept.
    for (const TypeInfo* base = BaseType(); base; base = base->BaseType()) {
        for (const auto& attribute : base->_attributes) {
            if (attribute->IsInheritable())
                attributes.push_back(attribute);
        }
    }
    return attributes;
}

std::shared_ptr<void> TypeInfo::CreateInstance(const std::vector<std::any>& args) const
{
    for (const ConstructorInfo& constructor : _constructors) {
        if (constructor.ParameterTypes.size() != args.size())
            continue;
        bool matches = true;
        // Types must match exactly, without conversions: an int argument does not select a
        // constructor declared with long, because the any_cast made when invoking it would throw.
        for (std::size_t i = 0; matches && i < args.size(); ++i)
            matches = std::type_index(args[i].type()) == constructor.ParameterTypes[i];
        if (matches)
            return constructor.Invoke(args);
    }
    throw System::MissingMethodException(QStringLiteral("Constructor on type '%1' not found.").arg(_fullName));
}

std::shared_ptr<void> TypeInfo::CastTo(const std::shared_ptr<void>& instance, const std::type_info& target) const
{
    // Null is settled first because TryCastTo uses a null result to mean that the target cannot be
    // reached.
    if (!instance)
        return nullptr;
    std::shared_ptr<void> cast = TryCastTo(instance, target);
    if (!cast)
        throw System::InvalidCastException(QStringLiteral("Unable to cast an instance of type '%1' to type '%2'.")
                                               .arg(_fullName, System::FullTypeName(target)));
    return cast;
}

std::shared_ptr<void> TypeInfo::TryCastTo(const std::shared_ptr<void>& instance, std::type_index target) const
{
    if (_type == target)
        return instance;
    auto along = [&](const Parent& parent) -> std::shared_ptr<void> {
        // Upcast reads the void pointer as its own type, so conversion goes one link at a time:
        // with several bases the parent part can sit at another address, and handing the original
        // pointer further up would misread it.
        std::shared_ptr<void> converted = parent.Upcast(instance);
        if (parent.Type == target)
            return converted;
        const TypeInfo* info = Lookup(parent.Type);
        return info ? info->TryCastTo(converted, target) : nullptr;
    };
    if (_base) {
        if (auto cast = along(*_base))
            return cast;
    }
    for (const Parent& parent : _interfaces) {
        if (auto cast = along(parent))
            return cast;
    }
    return nullptr;
}

} // namespace Lumivast::Common::Types
