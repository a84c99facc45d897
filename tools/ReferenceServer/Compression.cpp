/*
 * Compresses a whole buffer in one zlib call and decides from a request header whether the gzip
 * form may be sent. Gzip is Deflate with fixed settings, and zlib failures surface as
 * std::runtime_error. The header check works on views into the caller's text and keeps no state.
 */
#include "tools/ReferenceServer/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace ReferenceServer {

namespace {

std::string_view Trimmed(std::string_view text)
{
    // The cast matters because std::isspace is undefined for negative char values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right)
{
    return std::ranges::equal(left, right, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

std::string Compression::Deflate(std::string_view bytes, int level, int windowBits)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound needs the initialised stream. A buffer of at least that size lets a single
    // deflate call with Z_FINISH complete, so no output loop is needed.
    std::string out(deflateBound(&stream, uLong(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Frees zlib's state before the result is checked, so the throw below leaks nothing; total_out
    // stays readable afterwards.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.resize(stream.total_out);
    return out;
}

std::string Compression::Gzip(std::string_view bytes)
{
    // 15 window bits plus 16: a gzip header and trailer around the deflate data.
    return Deflate(bytes, 1, 15 + 16);
}

// The first gzip item decides: "br, GZIP;q=0.5" gives true, "gzip;q=0" gives false, and a list
// without gzip, or an empty one, gives false. A "*" item is not treated as gzip.
bool Compression::AcceptsGzip(std::string_view acceptEncoding)
{
    while (!acceptEncoding.empty()) {
        const auto comma = acceptEncoding.find(',');
        std::string_view item = acceptEncoding.substr(0, comma);
        // The rest is cut off before the item is examined, so the continue below still moves the
        // loop forward.
        acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        const auto semicolon = item.find(';');
        const std::string_view coding = Trimmed(item.substr(0, semicolon));
        if (!EqualsIgnoringCase(coding, "gzip"))
            continue;
        if (semicolon == std::string_view::npos)
            return true;
        const std::string_view parameter = Trimmed(item.substr(semicolon + 1));
        if (parameter.size() < 2 || !EqualsIgnoringCase(parameter.substr(0, 2), "q="))
            return true;
        return std::stod(std::string(parameter.substr(2))) > 0.0;
    }
    return false;
}

} // namespace ReferenceServer
