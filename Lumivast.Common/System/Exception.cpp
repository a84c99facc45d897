/*
 * Builds the texts of the root exception and answers questions about whatever a std::exception_ptr
 * holds. The member functions work through virtual calls, so a derived type that overrides
 * DefaultMessage or Message changes FullText and what() as well. The free functions rethrow the
 * pointer to find the type behind it. FullText and ExceptionFullText call each other once per
 * inner failure until the chain ends.
 */
#include "Lumivast.Common/System/Exception.h"

#include "Lumivast.Common/System/TypeName.h"

#include <mutex>
#include <typeinfo>

namespace Lumivast::Common::System {

Exception::Exception(QString message, std::exception_ptr innerException)
    : _message(std::move(message))
    , _innerException(std::move(innerException))
{
}

QString Exception::Message() const
{
    return RawMessage();
}

QString Exception::RawMessage() const
{
    // Null and empty differ: QString() selects the type's default text, while an empty non-null
    // string stays empty, and FullText then leaves out the ": ".
    return _message.isNull() ? DefaultMessage() : _message;
}

QString Exception::DefaultMessage() const
{
    return QStringLiteral("Exception of type '%1' was thrown.").arg(TypeName());
}

QString Exception::TypeName() const
{
    return FullTypeName(typeid(*this));
}

QString Exception::FullText() const
{
    QString text = TypeName();
    const QString message = Message();
    if (!message.isEmpty())
        text += QStringLiteral(": ") + message;
    if (_innerException) {
        text += QStringLiteral(" ---> ") + ExceptionFullText(_innerException);
        text += QStringLiteral("\n   --- End of inner exception stack trace ---");
    }
    return text;
}

const char* Exception::what() const noexcept
{
    // Copies share the cached bytes, so one lock serves all instances. Message() runs while it is
    // held, hence an override must not call what(). The cache keeps the returned pointer valid
    // after the call.
    static std::mutex mutex;
    try {
        std::lock_guard lock(mutex);
        if (!_what)
            _what = std::make_shared<const QByteArray>(Message().toUtf8());
        return _what->constData();
    } catch (...) {
        return "Lumivast exception (message unavailable)";
    }
}

namespace {

// The Exception handler must precede the std::exception one, its base, or our own types would be
// treated as foreign.
template <typename Ours, typename Foreign>
auto Visit(const std::exception_ptr& exception, Ours ours, Foreign foreign, QString none)
{
    if (!exception)
        return none;
    try {
        std::rethrow_exception(exception);
    } catch (const Exception& e) {
        return ours(e);
    } catch (const std::exception& e) {
        return foreign(e);
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

} // namespace

QString ExceptionMessage(const std::exception_ptr& exception)
{
    return Visit(
        exception, [](const Exception& e) { return e.Message(); },
        [](const std::exception& e) { return QString::fromUtf8(e.what()); }, QString());
}

QString ExceptionFullText(const std::exception_ptr& exception)
{
    return Visit(
        exception, [](const Exception& e) { return e.FullText(); },
        [](const std::exception& e) {
            return FullTypeName(typeid(e)) + QStringLiteral(": ") + QString::fromUtf8(e.what());
        },
        QString());
}

QString ExceptionTypeName(const std::exception_ptr& exception)
{
    return Visit(
        exception, [](const Exception& e) { return e.TypeName(); },
        [](const std::exception& e) { return FullTypeName(typeid(e)); }, QString());
}

// Goes one level down per call; null ends a walk along the chain.
std::exception_ptr ExceptionInner(const std::exception_ptr& exception)
{
    if (!exception)
        return nullptr;
    try {
        std::rethrow_exception(exception);
    } catch (const Exception& e) {
        return e.InnerException();
    } catch (...) {
        return nullptr;
    }
}

} // namespace Lumivast::Common::System
