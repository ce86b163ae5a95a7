/*
 * Turns bytes into Base64 text and back, three bytes to four characters. Both directions rest on
 * one alphabet string: the encoder indexes it directly, the decoder uses a reverse table computed
 * from it at compile time, so the two cannot drift apart. Decoding gives nullopt for malformed
 * input, not the part read so far.
 */
#include "engine/platform/Base64.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes outside the alphabet keep -1, which the decoder takes as a refusal.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> t {};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}

constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Where char is signed, a byte of 0x80 or more would sign-extend without the step through
        // unsigned char and overwrite the higher bits.
        const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << 16 |
                           static_cast<uint32_t>(static_cast<unsigned char>(data[i + 1])) << 8 |
                           static_cast<unsigned char>(data[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
        // Bytes that are absent count as zero bits: a lone "M" (0x4D) gives indexes 19 and 16, so
        // "TQ==".
        uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << 16;
        if (rest == 2) v |= static_cast<uint32_t>(static_cast<unsigned char>(data[i + 1])) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t quad[4];
    int n = 0;
    int padding = 0;
    for (const char c : text) {
        if (c == '\r' || c == '\n') continue;
        if (padding > 0 && c != '=') return std::nullopt;  // data after padding
        if (c == '=') {
            // One character carries only 6 bits, less than a byte, so '=' can stand no earlier
            // than third in its group.
            if (n < 2) return std::nullopt;
            ++padding;
            quad[n++] = 0;
        } else {
            const int8_t v = kDecode[static_cast<unsigned char>(c)];
            if (v < 0) return std::nullopt;
            quad[n++] = static_cast<uint32_t>(v);
        }
        if (n == 4) {
            const uint32_t v = quad[0] << 18 | quad[1] << 12 | quad[2] << 6 | quad[3];
            out += static_cast<char>(v >> 16);
            if (padding < 2) out += static_cast<char>((v >> 8) & 0xff);
            if (padding < 1) out += static_cast<char>(v & 0xff);
            n = 0;
            // A further '=' passes the data-after-padding check but then fails on n < 2, as n is 0
            // again.
            if (padding > 0) padding = 3;  // nothing may follow a padded group
        }
    }
    if (n != 0) return std::nullopt;
    return out;
}

}  // namespace engine
