#pragma once

#include <QString>

#include <typeinfo>

namespace Lumivast::Common::Linq::Expressions {

//! The method a call node calls: its name, whether it is static, and its result type.
//! Translators look at the name and the number of arguments only.
class MethodInfo
{
public:
    MethodInfo(QString name, bool isStatic, const std::type_info& returnType)
        : _name(std::move(name)), _isStatic(isStatic), _returnType(&returnType)
    {
    }

    [[nodiscard]] const QString& Name() const noexcept { return _name; }
    [[nodiscard]] bool IsStatic() const noexcept { return _isStatic; }
    [[nodiscard]] const std::type_info& ReturnType() const noexcept { return *_returnType; }

private:
    QString _name;
    bool _isStatic;
    const std::type_info* _returnType;
};

} // namespace Lumivast::Common::Linq::Expressions
