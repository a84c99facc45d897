/*
 * Frames each request with a start and an end line and, when the traffic switch is on, with dumps
 * of what goes out and what comes back. SendAsync leads: CopyRequest reads the body into memory,
 * the copy is dumped and sent in place of the request, and CopyResponse does the same for the
 * reply before the caller gets it. Header values and bodies pass through the two Redact methods on
 * their way into a dump. The request number and the running count are shared by all instances in
 * the process.
 */
#include "Lumivast.Common/Net/Http/MonitoringHttpClientHandler.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/ExceptionExtensions.h"
#include "Lumivast.Common/Net/Http/ByteArrayContent.h"
#include "Lumivast.Common/Net/Http/HttpStatusCode.h"

#include <QRegularExpression>

namespace Lumivast::Common::Net::Http {

using Debugging::Logger;

namespace {

// Credentials never reach the log; the address is logged without a password part.
QString LoggedUri(const QUrl& uri)
{
    return uri.toString(QUrl::RemovePassword);
}

QString CompleteMessageOf(const std::exception_ptr& failure)
{
    // SendAsync calls this outside its own try block, so an exception from here would skip the end
    // line and replace the failure that is being reported.
    try {
        return Extensions::ExceptionExtensions::CompleteMessage(failure);
    } catch (...) {
        return QStringLiteral("(no message)");
    }
}

void AppendHeaders(QString& text, const HttpHeaders& headers)
{
    for (const HttpHeader& header : headers) {
        // Each value gets a line of its own: a header Accept with the values a and b is dumped as
        // "Accept: a" and "Accept: b".
        for (const QString& value : header.Values)
            text += header.Name + QStringLiteral(": ")
                + MonitoringHttpClientHandler::RedactHeaderValue(header.Name, value)
                + QStringLiteral("\n");
    }
}

// The copy of a body keeps its bytes as they are, so that a binary body (an uploaded photo)
// reaches the server unchanged; only the dump shows it as text.
std::shared_ptr<HttpContent> CopyContent(const HttpContent& source, QByteArray bytes)
{
    auto copy = std::make_shared<ByteArrayContent>(std::move(bytes));
    MonitoringHttpClientHandler::CopyHeaders(source.Headers(), copy->Headers());
    return copy;
}

} // namespace

MonitoringHttpClientHandler::MonitoringHttpClientHandler(HttpMessageHandlerPtr innerHandler)
    : DelegatingHandler(std::move(innerHandler))
{
}

QCoro::Task<HttpResponsePtr> MonitoringHttpClientHandler::SendAsync(HttpRequestPtr request,
                                                                    std::stop_token cancellationToken)
{
    // Held in the coroutine frame so that the handler outlives the suspensions below even if its
    // last outside owner lets go.
    const auto keepAlive = weak_from_this().lock();
    if (!request)
        throw System::ArgumentNullException(QStringLiteral("request"));
    // Counted after the null check, so a refused call uses up no number. The results of the atomic
    // increments are kept in locals, so the line logs the values of this very request.
    const int num = ++_requestNumber;
    int running = ++_running;
    // Taken before the request is swapped for its copy and before an inner handler can change the
    // address after a redirect, so the start and end lines name the same address.
    const QString method = request->Method.Method();
    const QString uri = LoggedUri(request->RequestUri);
    // One arg call with all values fills the places in a single pass; chained calls could take a
    // "%20" in the address for a place to fill.
    Logger::Debug(QStringLiteral("Starting Http Request #%1 (%2 running): %3 %4")
                      .arg(QString::number(num), QString::number(running), method, uri));

    // Read once, so that switching it during a request cannot yield a request dump without its
    // response dump.
    const bool logTraffic = LogHttpTraffic();
    HttpResponsePtr response;
    std::exception_ptr failure;
    try {
        if (logTraffic) {
            auto [copy, text] = co_await CopyRequest(request, cancellationToken);
            request = std::move(copy);
            LogRequest(num, *request, text);
        }
        // Fetched inside the try block, so an exception from it is logged and lowers the running
        // count like any failed send.
        const HttpMessageHandlerPtr inner = RequireInnerHandler();
        response = co_await inner->SendAsync(request, cancellationToken);
        if (logTraffic) {
            auto [copy, text] = co_await CopyResponse(response, cancellationToken);
            response = std::move(copy);
            LogResponse(num, *response, text);
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // Lowered before the end line is written: a request on its own logs "1 running" at its start
    // and "0 running" at its end.
    running = --_running;
    // Success means that a response arrived, whatever its status: a 404 still counts as
    // "Successfully", with the name of its status.
    const QString result = !failure && response
        ? QStringLiteral("Successfully (%1)").arg(HttpStatusCodeName(response->StatusCode))
        : QStringLiteral("Erroneously");
    const QString failureText = failure
        ? QStringLiteral(" (") + CompleteMessageOf(failure) + QStringLiteral(")")
        : QString();
    Logger::Debug(QStringLiteral("%1 finished Http Request #%2 (%3 running): %4 %5%6")
                      .arg(result, QString::number(num), QString::number(running), method, uri,
                           failureText));
    if (failure)
        std::rethrow_exception(failure);
    co_return response;
}

QCoro::Task<std::pair<HttpRequestPtr, QString>>
MonitoringHttpClientHandler::CopyRequest(HttpRequestPtr request, std::stop_token)
{
    auto copy = std::make_shared<HttpRequest>(request->Method, request->RequestUri);
    QString text;
    if (request->Content) {
        const QByteArray bytes = co_await request->Content->ReadAsByteArrayAsync();
        text = HttpContent::DecodeText(
            bytes, request->Content->Headers().Value(QStringLiteral("Content-Type")).value_or(QString()));
        copy->Content = CopyContent(*request->Content, bytes);
    }
    copy->Version = request->Version;
    // The copy is what gets sent, so whatever is not carried over is lost to the inner handlers.
    // QtClientHandler, for one, reads its redirect switch from Properties and enforces a size
    // limit only if MaxResponseContentBufferSize is set.
    copy->Properties = request->Properties;
    copy->MaxResponseContentBufferSize = request->MaxResponseContentBufferSize;
    CopyHeaders(request->Headers, copy->Headers);
    co_return std::pair{std::move(copy), std::move(text)};
}

QCoro::Task<std::pair<HttpResponsePtr, QString>>
MonitoringHttpClientHandler::CopyResponse(HttpResponsePtr response, std::stop_token)
{
    auto copy = std::make_shared<HttpResponse>(response->StatusCode);
    QByteArray bytes;
    QString contentType;
    if (response->Content) {
        bytes = co_await response->Content->ReadAsByteArrayAsync();
        contentType = response->Content->Headers().Value(QStringLiteral("Content-Type")).value_or(QString());
        copy->Content = CopyContent(*response->Content, bytes);
    }
    QString text = HttpContent::DecodeText(bytes, contentType);
    copy->ReasonPhrase = response->ReasonPhrase;
    copy->RequestMessage = response->RequestMessage;
    copy->Version = response->Version;
    CopyHeaders(response->Headers, copy->Headers);
    co_return std::pair{std::move(copy), std::move(text)};
}

void MonitoringHttpClientHandler::LogRequest(int num, const HttpRequest& request,
                                             const QString& contentString)
{
    QString text = QStringLiteral("REQUEST #") + QString::number(num) + QStringLiteral("\n");
    text += QStringLiteral("HTTP/") + request.Version + QStringLiteral(" ") + request.Method.Method()
        + QStringLiteral(" ") + LoggedUri(request.RequestUri) + QStringLiteral("\n");
    AppendHeaders(text, request.Headers);
    text += QStringLiteral("\n") + RedactBody(contentString) + QStringLiteral("\n");
    Logger::Debug(text);
}

void MonitoringHttpClientHandler::LogResponse(int num, const HttpResponse& response,
                                              const QString& contentString)
{
    QString text = QStringLiteral("RESPONSE #") + QString::number(num) + QStringLiteral("\n");
    text += QStringLiteral("HTTP/") + response.Version + QStringLiteral(" ")
        + QString::number(response.StatusCode) + QStringLiteral(" ")
        + response.ReasonPhraseOrStandard() + QStringLiteral("\n");
    AppendHeaders(text, response.Headers);
    text += QStringLiteral("\n") + RedactBody(contentString) + QStringLiteral("\n");
    Logger::Debug(text);
}

void MonitoringHttpClientHandler::CopyHeaders(const HttpHeaders& source, HttpHeaders& target)
{
    // Drops headers the target may have been given when it was made, which would otherwise stand
    // beside the copied ones. Source and target must be different objects, or the headers would be
    // gone before the loop.
    target.Clear();
    for (const HttpHeader& header : source)
        target.Add(header.Name, header.Values);
}

QString MonitoringHttpClientHandler::RedactHeaderValue(const QString& name, const QString& value)
{
    const QString redacted = QString::fromLatin1(RedactedText);
    if (name.compare(QStringLiteral("Authorization"), Qt::CaseInsensitive) == 0
        || name.compare(QStringLiteral("Proxy-Authorization"), Qt::CaseInsensitive) == 0) {
        // "Bearer ***": the scheme helps reading a dump and gives nothing away.
        const qsizetype space = value.indexOf(u' ');
        // For "Basic abc" the space is at 5, giving "Basic ***". Without a space, or with one at
        // 0, no scheme can be told apart and the whole value is masked.
        return space > 0 ? value.left(space) + QStringLiteral(" ") + redacted : redacted;
    }
    if (name.compare(QStringLiteral("Cookie"), Qt::CaseInsensitive) == 0
        || name.compare(QStringLiteral("Set-Cookie"), Qt::CaseInsensitive) == 0)
        return redacted;
    return value;
}

QString MonitoringHttpClientHandler::RedactBody(const QString& text)
{
    if (text.isEmpty())
        return text;
    // Group 1 holds the member name, the colon and the spacing, and is put back unchanged. The
    // value part steps over escaped characters, so a \" inside does not end it: "password": "a\"b"
    // becomes "password": "***". A member whose value is null does not match and stays as it is.
    static const QRegularExpression secretMember(
        QStringLiteral(R"re(("(?:password|access_token|refresh_token)"\s*:\s*)"(?:[^"\\]|\\.)*")re"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(secretMember, QStringLiteral("\\1\"") + QString::fromLatin1(RedactedText)
                                     + QStringLiteral("\""));
    return result;
}

} // namespace Lumivast::Common::Net::Http
