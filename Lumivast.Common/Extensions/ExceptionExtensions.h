#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <exception>

namespace Lumivast::Common::Extensions {

//! Turns a failure and its chain of causes into text: an indented report of every message, the
//! flat list of messages, and a display text that unwraps aggregates and invocation wrappers.
//! Works on any exception; foreign ones (not derived from System::Exception) have no inner
//! failure, and their message is what() and their full text "{type}: {what()}".
class ExceptionExtensions
{
public:
    ExceptionExtensions() = delete;

    //! Two spaces, an arrow and a space: one level of `CompleteMessage`.
    static constexpr QStringView IndentationString = u"  \u2192 ";

    //! One line per failure, each indented by its depth and ended by "\n": the failure, then its
    //! causes (each inner failure of an aggregate, in order). Throws NullReferenceException for
    //! a null `ex`.
    [[nodiscard]] static QString CompleteMessage(const std::exception_ptr& ex);
    [[nodiscard]] static QString CompleteMessage(const std::exception& ex);
    //! Appends the lines of `CompleteMessage` for `ex` at `depth` to `builder`.
    static void CollectMessagesRecursive(QString& builder, const std::exception_ptr& ex, int depth);
    static void CollectMessagesRecursive(QString& builder, const std::exception& ex, int depth);
    //! `IndentationString` `depth` times; empty for 0 or less.
    [[nodiscard]] static QString Indentation(int depth);
    //! The messages of `ex` and its causes, breadth first: `ex` first, then every failure of the
    //! next level. Throws NullReferenceException for a null `ex`.
    [[nodiscard]] static QStringList InnerMessages(const std::exception_ptr& ex);
    [[nodiscard]] static QStringList InnerMessages(const std::exception& ex);
    //! The text to show for a failure: the fixed text for none, a flattened aggregate's message
    //! with the display text of each inner failure, the inner failure of an invocation wrapper,
    //! else the full text.
    [[nodiscard]] static QString GetExceptionMessageForDisplay(const std::exception_ptr& exception);
    [[nodiscard]] static QString GetExceptionMessageForDisplay(const std::exception& exception);
};

} // namespace Lumivast::Common::Extensions
