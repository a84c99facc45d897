#pragma once

#include <QString>

namespace Lumivast::Common::Net::Http {

//! The status codes that have a name of their own. A status is carried as a plain int, since a
//! server may send any three-digit code; this enumeration names the known ones.
enum class HttpStatusCode : int
{
    Continue = 100,
    SwitchingProtocols = 101,
    Processing = 102,
    EarlyHints = 103,
    OK = 200,
    Created = 201,
    Accepted = 202,
    NonAuthoritativeInformation = 203,
    NoContent = 204,
    ResetContent = 205,
    PartialContent = 206,
    MultiStatus = 207,
    AlreadyReported = 208,
    IMUsed = 226,
    MultipleChoices = 300,
    MovedPermanently = 301,
    Found = 302,
    SeeOther = 303,
    NotModified = 304,
    UseProxy = 305,
    Unused = 306,
    TemporaryRedirect = 307,
    PermanentRedirect = 308,
    BadRequest = 400,
    Unauthorized = 401,
    PaymentRequired = 402,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    NotAcceptable = 406,
    ProxyAuthenticationRequired = 407,
    RequestTimeout = 408,
    Conflict = 409,
    Gone = 410,
    LengthRequired = 411,
    PreconditionFailed = 412,
    RequestEntityTooLarge = 413,
    RequestUriTooLong = 414,
    UnsupportedMediaType = 415,
    RequestedRangeNotSatisfiable = 416,
    ExpectationFailed = 417,
    MisdirectedRequest = 421,
    UnprocessableEntity = 422,
    Locked = 423,
    FailedDependency = 424,
    UpgradeRequired = 426,
    PreconditionRequired = 428,
    TooManyRequests = 429,
    RequestHeaderFieldsTooLarge = 431,
    UnavailableForLegalReasons = 451,
    InternalServerError = 500,
    NotImplemented = 501,
    BadGateway = 502,
    ServiceUnavailable = 503,
    GatewayTimeout = 504,
    HttpVersionNotSupported = 505,
    VariantAlsoNegotiates = 506,
    InsufficientStorage = 507,
    LoopDetected = 508,
    NotExtended = 510,
    NetworkAuthenticationRequired = 511,
};

//! The symbolic name of a status code ("OK", "NotFound", "InternalServerError"); the number as
//! text when the code has no name.
[[nodiscard]] QString HttpStatusCodeName(int statusCode);
//! The standard reason phrase of a status code ("Not Found"); an empty text when it has none.
[[nodiscard]] QString HttpStatusCodeReasonPhrase(int statusCode);
//! Whether the code is a success, 200 to 299.
[[nodiscard]] constexpr bool IsSuccessStatusCode(int statusCode) noexcept
{
    return statusCode >= 200 && statusCode <= 299;
}

} // namespace Lumivast::Common::Net::Http
