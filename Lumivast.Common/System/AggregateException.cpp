/*
 * Bundles several captured failures into one exception and renders them as text. The constructors
 * pass the first failure to the base class as its inner exception and keep the whole list here.
 * Message and FullText walk that list, and Flatten builds a new aggregate from a recursively
 * expanded copy of it.
 */
#include "Lumivast.Common/System/AggregateException.h"

namespace Lumivast::Common::System {

namespace {

std::exception_ptr First(const std::vector<std::exception_ptr>& exceptions)
{
    return exceptions.empty() ? nullptr : exceptions.front();
}

void FlattenInto(const std::vector<std::exception_ptr>& exceptions,
                 std::vector<std::exception_ptr>& flat)
{
    for (const auto& exception : exceptions) {
        if (!exception)
            continue;
        // The type behind an exception_ptr shows only when it is rethrown, so each entry is thrown
        // and sorted by its handler. Nested aggregates expand in place, which keeps the order.
        try {
            std::rethrow_exception(exception);
        } catch (const AggregateException& aggregate) {
            FlattenInto(aggregate.InnerExceptions(), flat);
        } catch (...) {
            flat.push_back(exception);
        }
    }
}

} // namespace

AggregateException::AggregateException(std::vector<std::exception_ptr> innerExceptions)
    : AggregateException(QString(), std::move(innerExceptions))
{
}

// The base class is initialized before the members, so First still sees the full list; the move
// into _innerExceptions comes after it.
AggregateException::AggregateException(QString message,
                                       std::vector<std::exception_ptr> innerExceptions)
    : Exception(std::move(message), First(innerExceptions))
    , _innerExceptions(std::move(innerExceptions))
{
}

AggregateException AggregateException::Flatten() const
{
    std::vector<std::exception_ptr> flat;
    FlattenInto(_innerExceptions, flat);
    return AggregateException(RawMessage(), std::move(flat));
}

QString AggregateException::Message() const
{
    QString message = RawMessage();
    for (const auto& inner : _innerExceptions)
        message += QStringLiteral(" (%1)").arg(ExceptionMessage(inner));
    return message;
}

QString AggregateException::FullText() const
{
    QString text = TypeName() + QStringLiteral(": ") + Message();
    for (std::size_t i = 0; i < _innerExceptions.size(); ++i) {
        text += QStringLiteral("\n ---> (Inner Exception #%1) %2<---\n")
                    .arg(QString::number(i), ExceptionFullText(_innerExceptions[i]));
    }
    return text;
}

QString AggregateException::DefaultMessage() const
{
    return QStringLiteral("One or more errors occurred.");
}

} // namespace Lumivast::Common::System
