/*
 * Turns the exceptions collected by a run into log lines. LogExceptions rethrows each stored
 * pointer to learn its type, then writes an aggregate as a heading with its children, an HTTP
 * failure as a block of lines, and the rest as one line each. ExceptionShouldBeLogged filters out
 * cancellations for the children and the plain failures. A running number ties the lines to an
 * entry and also serves as the limit.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationErrorLog.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/ExceptionExtensions.h"
#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationProcessException.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {

using Common::Debugging::Logger;
using Common::Extensions::ExceptionExtensions;

void LogLine(const QString& line)
{
    Logger::Error(line, QStringLiteral("LogExceptions"));
}

QString ResponseText(const Common::Net::Http::HttpResponse& response)
{
    // The two texts go into one arg call on purpose: chained calls would replace a "%3" that
    // happens to stand in the server's reason phrase.
    return QStringLiteral("StatusCode: %1, ReasonPhrase: '%2', Version: %3")
        .arg(response.StatusCode)
        .arg(response.ReasonPhraseOrStandard(), response.Version);
}

// Writes five lines that together count as one entry. The pointer is passed beside the exception
// because CompleteMessage works on an exception_ptr.
void LogApiException(const Common::Net::Http::ApiException& ex, const std::exception_ptr& pointer)
{
    // The reply's status and the address only: request headers (the bearer token) never go out.
    LogLine(QStringLiteral("ApiException:") + ex.FullText());
    LogLine(ex.Message());
    LogLine(ExceptionExtensions::CompleteMessage(pointer));
    const auto& response = ex.Response();
    // A failure without a reply still gets this line and the address line, with nothing after the
    // label.
    LogLine(QStringLiteral("Response: ") + (response ? ResponseText(*response) : QString()));
    QString uri;
    if (response && response->RequestMessage && !response->RequestMessage->RequestUri.isEmpty())
        uri = response->RequestMessage->RequestUri.toString();
    LogLine(QStringLiteral("Request URI: ") + uri);
}

} // namespace

bool SynchronizationErrorLog::ExceptionShouldBeLogged(const std::exception_ptr& exception)
{
    // Has to come first, as rethrowing a null exception_ptr is undefined behaviour.
    if (!exception)
        return false;
    try {
        std::rethrow_exception(exception);
    } catch (const Common::System::OperationCanceledException&) {
        return false;
    } catch (const Exceptions::SynchronizationProcessException& ex) {
        // Follows the wrappers down to the cause: a process failure around another process failure
        // around a cancellation gives false, one without an inner error gives true.
        return !ex.InnerException() || ExceptionShouldBeLogged(ex.InnerException());
    } catch (...) {
        return true;
    }
}

void SynchronizationErrorLog::LogExceptions(const std::vector<std::exception_ptr>& exceptions) noexcept
{
    try {
        // The loop works on a copy, so it does not depend on the caller's list staying unchanged.
        const std::vector<std::exception_ptr> snapshot = exceptions;
        int n = 0;
        for (const std::exception_ptr& pointer : snapshot) {
            if (!pointer)
                continue;
            try {
                std::rethrow_exception(pointer);
            } catch (const Common::System::AggregateException& aggregate) {
                LogLine(QStringLiteral("Error in Sync [%1] (Aggregate): %2").arg(n).arg(aggregate.Message()));
                int c = 0;
                // Nested aggregates become one level: A beside an aggregate of B and C is listed
                // as [0.0], [0.1] and [0.2] when the aggregate is entry 0. Children that are
                // cancellations take no number.
                const Common::System::AggregateException flat = aggregate.Flatten();
                for (const std::exception_ptr& inner : flat.InnerExceptions()) {
                    if (!ExceptionShouldBeLogged(inner))
                        continue;
                    LogLine(QStringLiteral("  Child of Aggregate [%1.%2]! %3")
                                .arg(n)
                                .arg(c)
                                .arg(ExceptionExtensions::GetExceptionMessageForDisplay(inner)));
                    ++c;
                }
                ++n;
            } catch (const Common::Net::Http::ApiException& api) {
                LogApiException(api, pointer);
                ++n;
            } catch (...) {
                if (ExceptionShouldBeLogged(pointer)) {
                    LogLine(QStringLiteral("Error in Sync [%1]! %2")
                                .arg(n)
                                .arg(ExceptionExtensions::GetExceptionMessageForDisplay(pointer)));
                    ++n;
                }
            }
            // Tested after each entry: numbers 0 to 100 are written, n becomes 101, and the
            // closing note follows. Children of an aggregate do not count towards n.
            if (n > MaxLoggedErrorCount) {
                LogLine(QStringLiteral("More than %1 Errors in Sync! Not logging more. Fix these first...")
                            .arg(MaxLoggedErrorCount));
                return;
            }
        }
    } catch (...) {
        // Logging the failures must never fail the end of a run.
    }
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
