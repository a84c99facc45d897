#pragma once

#include <string>
#include <string_view>

namespace ReferenceServer {

//! zlib compression of reply bodies, and the reading of a request's "Accept-Encoding".
class Compression
{
public:
    //! The bytes compressed with zlib at the level (1 fastest to 9 smallest); windowBits as zlib
    //! takes them: 15 gives the zlib ("deflate") form, 15 + 16 the gzip form.
    [[nodiscard]] static std::string Deflate(std::string_view bytes, int level, int windowBits);
    //! The gzip form at the fastest level, as web servers commonly serve JSON.
    [[nodiscard]] static std::string Gzip(std::string_view bytes);
    //! Whether the "Accept-Encoding" value lists gzip without "q=0".
    [[nodiscard]] static bool AcceptsGzip(std::string_view acceptEncoding);
};

} // namespace ReferenceServer
