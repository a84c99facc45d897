/*
 * Turns an exception and its nested causes into text in three forms: an indented tree of messages,
 * a flat list of messages level by level, and a display text that unwraps aggregates and
 * invocation wrappers. The pointer overloads go through WithException to get a reference and pass
 * it to the reference overloads, which do the work. CausesOf decides what counts as a cause for
 * the tree and the list, while the display text does its own unwrapping.
 */
#include "Lumivast.Common/Extensions/ExceptionExtensions.h"

#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <deque>
#include <vector>

namespace Lumivast::Common::Extensions {

namespace {

using System::AggregateException;

// The platform line terminator.
constexpr QLatin1Char LineTerminator('\n');

// Calls `visit` with the exception held by `ex` while it is alive; something thrown that is no
// std::exception stands for an unknown failure.
template <typename Visit>
auto WithException(const std::exception_ptr& ex, Visit visit)
{
    // Rethrowing a null pointer is undefined behaviour, so null is turned into an exception first.
    if (!ex)
        throw System::NullReferenceException();
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        // The visitor runs inside the handler because the reference may dangle once the handler
        // ends. Anything the visitor throws leaves this function; the catch-all below does not see
        // it.
        return visit(e);
    } catch (...) {
        const std::runtime_error unknown("Unknown exception");
        return visit(unknown);
    }
}

QString MessageOf(const std::exception& ex)
{
    if (const auto* ours = dynamic_cast<const System::Exception*>(&ex))
        return ours->Message();
    return QString::fromUtf8(ex.what());
}

QString FullTextOf(const std::exception& ex)
{
    if (const auto* ours = dynamic_cast<const System::Exception*>(&ex))
        return ours->FullText();
    return System::FullTypeName(typeid(ex)) + QStringLiteral(": ") + QString::fromUtf8(ex.what());
}

// The causes one level down: the inner failures of an aggregate (its own inner failure is the
// first of them, not a further cause), else the inner failure when there is one.
std::vector<std::exception_ptr> CausesOf(const std::exception& ex)
{
    if (const auto* aggregate = dynamic_cast<const AggregateException*>(&ex))
        return aggregate->InnerExceptions();
    if (const auto* ours = dynamic_cast<const System::Exception*>(&ex)) {
        if (ours->InnerException())
            return {ours->InnerException()};
    }
    return {};
}

} // namespace

QString ExceptionExtensions::CompleteMessage(const std::exception_ptr& ex)
{
    return WithException(ex, [](const std::exception& e) { return CompleteMessage(e); });
}

QString ExceptionExtensions::CompleteMessage(const std::exception& ex)
{
    QString builder;
    CollectMessagesRecursive(builder, ex, 0);
    return builder;
}

void ExceptionExtensions::CollectMessagesRecursive(QString& builder, const std::exception_ptr& ex,
                                                   int depth)
{
    WithException(ex, [&](const std::exception& e) { CollectMessagesRecursive(builder, e, depth); });
}

void ExceptionExtensions::CollectMessagesRecursive(QString& builder, const std::exception& ex,
                                                   int depth)
{
    builder += Indentation(depth);
    builder += MessageOf(ex);
    builder += LineTerminator;
    // Depth first: an aggregate A holding B (caused by C) and D gives A, B, C, D at depths 0, 1,
    // 2, 1.
    for (const auto& cause : CausesOf(ex)) {
        if (cause)
            CollectMessagesRecursive(builder, cause, depth + 1);
    }
}

QString ExceptionExtensions::Indentation(int depth)
{
    return depth > 0 ? IndentationString.toString().repeated(depth) : QString();
}

QStringList ExceptionExtensions::InnerMessages(const std::exception_ptr& ex)
{
    return WithException(ex, [](const std::exception& e) { return InnerMessages(e); });
}

QStringList ExceptionExtensions::InnerMessages(const std::exception& ex)
{
    // Breadth first: the messages of one level before those of the next.
    QStringList messages{MessageOf(ex)};
    std::deque<std::exception_ptr> queue;
    const auto enqueueCauses = [&queue](const std::exception& e) {
        for (auto& cause : CausesOf(e)) {
            // Null causes are dropped here, since WithException would throw on them. Moving is
            // fine because CausesOf returns its own vector.
            if (cause)
                queue.push_back(std::move(cause));
        }
    };
    enqueueCauses(ex);
    while (!queue.empty()) {
        // Taken out of the queue before the visit, which appends to the queue; the local also
        // keeps the exception alive meanwhile. With A holding B (caused by C) and D, the order is
        // A, B, D, C.
        const std::exception_ptr next = std::move(queue.front());
        queue.pop_front();
        WithException(next, [&](const std::exception& e) {
            messages << MessageOf(e);
            enqueueCauses(e);
        });
    }
    return messages;
}

QString ExceptionExtensions::GetExceptionMessageForDisplay(const std::exception_ptr& exception)
{
    // Unlike the other pointer overloads, null yields a text here instead of an exception.
    if (!exception)
        return QStringLiteral("The exception was null, this should not have happend");
    return WithException(exception,
                         [](const std::exception& e) { return GetExceptionMessageForDisplay(e); });
}

QString ExceptionExtensions::GetExceptionMessageForDisplay(const std::exception& exception)
{
    if (const auto* aggregate = dynamic_cast<const AggregateException*>(&exception)) {
        const AggregateException flat = aggregate->Flatten();
        const auto& inner = flat.InnerExceptions();
        // A single failure follows the aggregate's message without a closing line break; with
        // several, each text ends with one.
        if (inner.size() == 1)
            return flat.Message() + QStringLiteral("\n") + GetExceptionMessageForDisplay(inner[0]);
        if (inner.size() > 1) {
            QString text = flat.Message() + QStringLiteral("\n");
            for (const auto& one : inner) {
                text += GetExceptionMessageForDisplay(one);
                text += LineTerminator;
            }
            return text;
        }
        // An aggregate without inner failures has nothing to unwrap, so its own full text is used.
        return aggregate->FullText();
    }
    if (const auto* wrapper = dynamic_cast<const System::TargetInvocationException*>(&exception)) {
        // The wrapper's own text is left out in favour of its cause; without a cause it falls
        // through to its full text.
        if (wrapper->InnerException())
            return GetExceptionMessageForDisplay(wrapper->InnerException());
    }
    return FullTextOf(exception);
}

} // namespace Lumivast::Common::Extensions
