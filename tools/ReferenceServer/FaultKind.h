#pragma once

namespace ReferenceServer {

//! What an injected fault does to the reply of the request it hits.
enum class FaultKind
{
    //! Answer with FaultRule::Status (401, 429, 500, 503, ...) and a short JSON error body; a 429
    //! carries "Retry-After: 1". The request has no other effect.
    Status,
    //! Wait FaultRule::Delay, then handle the request as usual (a delay past the client's time-out).
    Delay,
    //! Hold the request, before it has any effect, until FaultPlan::ReleaseHeld (or the server
    //! stops), then handle it as usual: a request the client has long given up on takes effect
    //! late, at a moment the test chooses (a create landing after the deletion of its row).
    HoldUntilReleased,
    //! Announce the full length of the reply, send half of its body, then close the connection.
    DropConnection,
    //! Answer 200 with the first half of the reply's body only (a complete HTTP reply).
    TruncatedJson,
    //! Answer 200 with a body that is not JSON.
    MalformedJson,
    //! Paged replies: "data" is null.
    NullData,
    //! Paged replies: the envelope has no "max_version".
    MissingMaxVersion,
    //! Paged replies: the page links point to another origin (FaultRule::ForeignOrigin).
    ForeignNextLink,
    //! Paged replies: the page links use "http" whatever the server's scheme.
    PlainHttpNextLink,
    //! Paged "sync" replies: after the page has been served, its first row is changed (new
    //! version, new "updated_at"), so it moves behind the rows not yet fetched and shifts them.
    ChangeRowBetweenPages,
    //! Blob download: the bytes served differ from the stored ones (the last byte is flipped,
    //! or one byte is sent for an empty blob), so they do not match the row's checksum.
    WrongBlobBytes,
    //! Blob upload: stored as usual but answered 200 instead of 201.
    UploadAnswered200,
    //! Handled as usual, then answered without a body: with FaultRule::Status when that is a
    //! success status (200, 201, 204), else with the status of the usual answer. A server that
    //! answers a create without the row it stored.
    EmptyReply,
    //! Creates: a create of an "Id" the path holds already (live or deleted) is refused with
    //! FaultRule::Status (409 or 422) and a JSON error body, as a server with a unique key does;
    //! nothing is stored. A create of a new id is handled as usual and counts as a hit.
    RefuseExistingId,
    //! Creates: a new row is stored with FaultRule::Fields set over the sent ones (a server that
    //! fills in or normalises fields) and answered 201 with the stored row; a repeated create is
    //! answered as usual.
    FillOnCreate,
};

} // namespace ReferenceServer
