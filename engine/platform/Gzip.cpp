/*
 * Packs and unpacks byte strings through zlib, a stretch at a time, because zlib counts its input
 * and output in 32-bit fields while the strings are sized in size_t. Both loops keep their own
 * count of input left, refill avail_in from it on each turn and let zlib advance next_in by
 * itself. Every way out after a successful init ends the stream, which frees zlib's state.
 */
#include "engine/platform/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {

namespace {
constexpr int kGzipWindow = 15 + 16;  // 32 KiB window, gzip wrapper
constexpr size_t kChunk = 64 * 1024;
}

// An empty result means failure: even empty input yields a header and trailer.
std::string GzipCompress(std::string_view data) {
    z_stream zs {};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out;
    out.resize(deflateBound(&zs, static_cast<uLong>(std::min<size_t>(data.size(), UINT_MAX))) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    size_t inLeft = data.size();
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const uInt inChunk = static_cast<uInt>(std::min<size_t>(inLeft, UINT_MAX));
        zs.avail_in = inChunk;
        // Beyond UINT_MAX bytes of input the first size is only a starting guess, so room is added
        // here. The resize may move the buffer, hence next_out is worked out afresh from total_out
        // each turn.
        if (out.size() - zs.total_out < kChunk) out.resize(out.size() + kChunk);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + zs.total_out);
        zs.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - zs.total_out, UINT_MAX));
        // Z_FINISH may be given only once the rest of the input fits this turn; empty input
        // qualifies at once.
        const bool last = inLeft == inChunk;
        rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        inLeft -= inChunk - zs.avail_in;
        if (rc == Z_STREAM_ERROR) {
            deflateEnd(&zs);
            return {};
        }
    }
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::optional<std::string> GzipDecompress(std::string_view data, size_t maxOutput, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // A 10-byte header and an 8-byte trailer are the least a member can have.
    if (data.size() < 18) return fail("too short for a gzip member");
    if (static_cast<unsigned char>(data[0]) != 0x1f || static_cast<unsigned char>(data[1]) != 0x8b)
        return fail("not gzip data");

    z_stream zs {};
    if (inflateInit2(&zs, kGzipWindow) != Z_OK) return fail("cannot start the decompressor");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    size_t inLeft = data.size();
    std::string out;
    char buf[kChunk];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const uInt inChunk = static_cast<uInt>(std::min<size_t>(inLeft, UINT_MAX));
        zs.avail_in = inChunk;
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        // With a 100-byte member and 5 bytes after it, avail_in ends at 5 and so does inLeft,
        // which the check after the loop refuses.
        inLeft -= inChunk - zs.avail_in;
        if (rc != Z_OK && rc != Z_STREAM_END) {
            const std::string why = rc == Z_BUF_ERROR ? std::string("the gzip data is truncated")
                                                      : std::string("damaged gzip data") + (zs.msg ? ": " + std::string(zs.msg) : "");
            inflateEnd(&zs);
            if (error) *error = why;
            return std::nullopt;
        }
        const size_t produced = sizeof buf - zs.avail_out;
        // Checked before appending, so the output never grows past maxOutput; exactly maxOutput
        // bytes still pass.
        if (out.size() + produced > maxOutput) {
            inflateEnd(&zs);
            if (error) *error = "decompressed size exceeds the limit of " + std::to_string(maxOutput) + " bytes";
            return std::nullopt;
        }
        out.append(buf, produced);
        if (rc == Z_OK && produced == 0 && inLeft == 0) {
            inflateEnd(&zs);
            return fail("the gzip data is truncated");
        }
    }
    inflateEnd(&zs);
    if (inLeft != 0) return fail("unexpected bytes after the gzip member");
    return out;
}

}  // namespace engine
