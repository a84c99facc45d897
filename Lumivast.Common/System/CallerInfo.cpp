#include "Lumivast.Common/System/CallerInfo.h"

#include <string_view>

namespace Lumivast::Common::System {

namespace {

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
           || c == '~';
}

// The position of the '(' that opens the parameter list of the outermost function in a GCC or
// Clang pretty function name, skipping template arguments and "operator()" and the like.
std::size_t ParameterListStart(std::string_view name)
{
    int angleDepth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') {
            // "operator<" and "operator<<" are names, not template brackets.
            if (name.substr(0, i).ends_with("operator") || name.substr(0, i).ends_with("operator<"))
                continue;
            ++angleDepth;
        } else if (c == '>') {
            if (name.substr(0, i).ends_with("operator") || name.substr(0, i).ends_with("operator-")
                || name.substr(0, i).ends_with("operator>"))
                continue;
            if (angleDepth > 0)
                --angleDepth;
        } else if (c == '(' && angleDepth == 0) {
            if (name.substr(0, i).ends_with("operator")) {
                i += 1; // the "()" of operator() belongs to the name
                continue;
            }
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

QString MemberName(const char* functionName)
{
    if (!functionName || !*functionName)
        return QString();
    std::string_view name(functionName);
    const std::size_t open = ParameterListStart(name);
    if (open == std::string_view::npos)
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));

    // Walk back over the identifier (and an "operator..." token) that ends at the parameter list.
    std::size_t end = open;
    std::size_t begin = end;
    while (begin > 0 && IsIdentifierChar(name[begin - 1]))
        --begin;
    if (begin == end) {
        // An operator name such as "operator()" or "operator==": take it whole.
        const std::size_t op = name.rfind("operator", end);
        if (op != std::string_view::npos)
            begin = op;
    }
    // Template arguments of a function template ("Get<int>") come before the '(': drop them.
    std::string_view member = name.substr(begin, end - begin);
    if (member.empty()) {
        std::size_t close = end;
        if (close > 0 && name[close - 1] == '>') {
            int depth = 0;
            std::size_t i = close;
            while (i > 0) {
                --i;
                if (name[i] == '>')
                    ++depth;
                else if (name[i] == '<' && --depth == 0)
                    break;
            }
            end = i;
            begin = end;
            while (begin > 0 && IsIdentifierChar(name[begin - 1]))
                --begin;
            member = name.substr(begin, end - begin);
        }
    }
    return QString::fromUtf8(member.data(), static_cast<qsizetype>(member.size()));
}

} // namespace Lumivast::Common::System
