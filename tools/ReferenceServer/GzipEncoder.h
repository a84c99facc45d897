#pragma once

#include <string>
#include <string_view>

namespace ReferenceServer {

//! gzip for reply bodies, at the fastest level (as web servers commonly serve JSON), and the
//! reading of a request's "Accept-Encoding".
class GzipEncoder
{
public:
    //! The gzip form of the bytes (zlib level 1).
    [[nodiscard]] static std::string Compress(std::string_view bytes);
    //! Whether the "Accept-Encoding" value lists gzip without "q=0".
    [[nodiscard]] static bool IsAccepted(std::string_view acceptEncoding);
};

} // namespace ReferenceServer
