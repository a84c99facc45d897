/*
 * Turns a numeric status into its symbolic name or its reason phrase. Both public functions look
 * the number up in one constant table through Find and differ in their answer for an unlisted
 * code: the name falls back to the digits, the phrase to an empty text. The table is separate from
 * the HttpStatusCode enumeration, so a new code has to be entered in both to be known in both.
 */
#include "Lumivast.Common/Net/Http/HttpStatusCode.h"

namespace Lumivast::Common::Net::Http {

namespace {

// One row of the table. The texts are pointers to string literals, so a row owns nothing and the
// table can be constexpr.
struct StatusEntry
{
    int Code;
    // Spelled like the enumerator of HttpStatusCode, for example NotFound for 404.
    const char16_t* Name;
    // May be empty but not null: 306 has a name and an empty phrase.
    const char16_t* ReasonPhrase;
};

// In ascending order of the code.
constexpr StatusEntry Statuses[] = {
    {100, u"Continue", u"Continue"},
    {101, u"SwitchingProtocols", u"Switching Protocols"},
    {102, u"Processing", u"Processing"},
    {103, u"EarlyHints", u"Early Hints"},
    {200, u"OK", u"OK"},
    {201, u"Created", u"Created"},
    {202, u"Accepted", u"Accepted"},
    {203, u"NonAuthoritativeInformation", u"Non-Authoritative Information"},
    {204, u"NoContent", u"No Content"},
    {205, u"ResetContent", u"Reset Content"},
    {206, u"PartialContent", u"Partial Content"},
    {207, u"MultiStatus", u"Multi-Status"},
    {208, u"AlreadyReported", u"Already Reported"},
    {226, u"IMUsed", u"IM Used"},
    {300, u"MultipleChoices", u"Multiple Choices"},
    {301, u"MovedPermanently", u"Moved Permanently"},
    {302, u"Found", u"Found"},
    {303, u"SeeOther", u"See Other"},
    {304, u"NotModified", u"Not Modified"},
    {305, u"UseProxy", u"Use Proxy"},
    {306, u"Unused", u""},
    {307, u"TemporaryRedirect", u"Temporary Redirect"},
    {308, u"PermanentRedirect", u"Permanent Redirect"},
    {400, u"BadRequest", u"Bad Request"},
    {401, u"Unauthorized", u"Unauthorized"},
    {402, u"PaymentRequired", u"Payment Required"},
    {403, u"Forbidden", u"Forbidden"},
    {404, u"NotFound", u"Not Found"},
    {405, u"MethodNotAllowed", u"Method Not Allowed"},
    {406, u"NotAcceptable", u"Not Acceptable"},
    {407, u"ProxyAuthenticationRequired", u"Proxy Authentication Required"},
    {408, u"RequestTimeout", u"Request Timeout"},
    {409, u"Conflict", u"Conflict"},
    {410, u"Gone", u"Gone"},
    {411, u"LengthRequired", u"Length Required"},
    {412, u"PreconditionFailed", u"Precondition Failed"},
    {413, u"RequestEntityTooLarge", u"Request Entity Too Large"},
    {414, u"RequestUriTooLong", u"Request-URI Too Long"},
    {415, u"UnsupportedMediaType", u"Unsupported Media Type"},
    {416, u"RequestedRangeNotSatisfiable", u"Requested Range Not Satisfiable"},
    {417, u"ExpectationFailed", u"Expectation Failed"},
    {421, u"MisdirectedRequest", u"Misdirected Request"},
    {422, u"UnprocessableEntity", u"Unprocessable Entity"},
    {423, u"Locked", u"Locked"},
    {424, u"FailedDependency", u"Failed Dependency"},
    {426, u"UpgradeRequired", u"Upgrade Required"},
    {428, u"PreconditionRequired", u"Precondition Required"},
    {429, u"TooManyRequests", u"Too Many Requests"},
    {431, u"RequestHeaderFieldsTooLarge", u"Request Header Fields Too Large"},
    {451, u"UnavailableForLegalReasons", u"Unavailable For Legal Reasons"},
    {500, u"InternalServerError", u"Internal Server Error"},
    {501, u"NotImplemented", u"Not Implemented"},
    {502, u"BadGateway", u"Bad Gateway"},
    {503, u"ServiceUnavailable", u"Service Unavailable"},
    {504, u"GatewayTimeout", u"Gateway Timeout"},
    {505, u"HttpVersionNotSupported", u"HTTP Version Not Supported"},
    {506, u"VariantAlsoNegotiates", u"Variant Also Negotiates"},
    {507, u"InsufficientStorage", u"Insufficient Storage"},
    {508, u"LoopDetected", u"Loop Detected"},
    {510, u"NotExtended", u"Not Extended"},
    {511, u"NetworkAuthenticationRequired", u"Network Authentication Required"},
};

// Scans from the start and stops at the first match, so it does not depend on the order of the
// rows, and a duplicate code would hide the later row. The result points into the static table and
// stays valid for the whole run; null means the code is not listed, as for 299.
const StatusEntry* Find(int statusCode) noexcept
{
    for (const StatusEntry& entry : Statuses) {
        if (entry.Code == statusCode)
            return &entry;
    }
    return nullptr;
}

} // namespace

QString HttpStatusCodeName(int statusCode)
{
    const StatusEntry* entry = Find(statusCode);
    // 404 gives NotFound, while 299 has no row and gives its digits.
    return entry ? QString::fromUtf16(entry->Name) : QString::number(statusCode);
}

QString HttpStatusCodeReasonPhrase(int statusCode)
{
    const StatusEntry* entry = Find(statusCode);
    // Both 306, whose row holds an empty phrase, and an unlisted 299 end as an empty text, so the
    // result does not tell them apart.
    return entry ? QString::fromUtf16(entry->ReasonPhrase) : QStringLiteral("");
}

} // namespace Lumivast::Common::Net::Http
