/*
 * Builds readable type names from typeid: both full-name overloads share one demangling helper,
 * and the short name is cut from its result.
 */
#include "Lumivast.Common/System/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Lumivast::Common::System {

namespace {

QString FullTypeNameOf(const char* mangled)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, so the buffer must go to std::free.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
    name.replace(QLatin1String("::"), QLatin1String("."));
    static const QLatin1String platformPrefix("Lumivast.Common.System.");
    // Drops 23 - 7 = 16 characters, so "Lumivast.Common.System.X" becomes "System.X"; the same
    // prefix inside template arguments stays.
    if (name.startsWith(platformPrefix))
        name.remove(0, platformPrefix.size() - QLatin1String("System.").size());
    return name;
}

} // namespace

QString FullTypeName(const std::type_info& type)
{
    return FullTypeNameOf(type.name());
}

QString FullTypeName(std::type_index type)
{
    return FullTypeNameOf(type.name());
}

QString ShortTypeName(const std::type_info& type)
{
    const QString full = FullTypeName(type);
    // Template arguments may contain dots of their own; cut before them.
    const qsizetype templateStart = full.indexOf(QLatin1Char('<'));
    const QString head = templateStart < 0 ? full : full.left(templateStart);
    const qsizetype dot = head.lastIndexOf(QLatin1Char('.'));
    // The index found in head also fits full, so template arguments survive: "A.B<C.D>" gives
    // "B<C.D>".
    return dot < 0 ? full : full.mid(dot + 1);
}

} // namespace Lumivast::Common::System
