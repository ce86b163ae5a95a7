/*
 * Guards the JSON library on both sides. Text going in is first scanned for nesting depth, then
 * parsed as it stands if it is valid UTF-8, or from a repaired copy if not. Values going out have
 * ill-formed strings replaced instead of raising an error. Exceptions from parsing and dumping are
 * caught here, and callers see nullopt or a fallback text.
 */
#include "engine/platform/Json.h"

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when ill-formed. On 0, `bad` is the
// length of the maximal ill-formed prefix to replace with one U+FFFD (Unicode's advice).
size_t SequenceLength(std::string_view s, size_t i, size_t& bad) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    bad = 1;
    if (b0 < 0x80) return 1;
    size_t need;
    // The bounds apply to the second byte only; raising `lo` for E0 and F0 shuts out overlong
    // forms.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        // Stray continuation bytes (80 to BF), C0, C1 and F5 to FF can never start a sequence.
        return 0;
    }
    for (size_t k = 1; k <= need; ++k) {
        if (i + k >= s.size()) {
            bad = k;
            return 0;
        }
        const auto b = static_cast<unsigned char>(s[i + k]);
        const unsigned char l = k == 1 ? lo : 0x80;
        const unsigned char h = k == 1 ? hi : 0xBF;
        if (b < l || b > h) {
            // For E2 82 41 the third byte fails at k = 2, so E2 82 becomes one replacement and the
            // 41 ("A") is read afresh.
            bad = k;
            return 0;
        }
    }
    return need + 1;
}

// Deepest nesting of arrays/objects, outside of strings; stops counting past the limit.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // One past the limit is enough for ParseJson to refuse, so the rest need not be
            // scanned.
            if (deepest > kMaxJsonDepth) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t bad;
        const size_t n = SequenceLength(text, i, bad);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t bad;
        const size_t n = SequenceLength(text, i, bad);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // `bad` is at least 1, so the loop always moves on.
            i += bad;
        } else {
            out.append(text.data() + i, n);
            i += n;
        }
    }
    return out;
}

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    // Done on the raw text before the parser sees it. The result holds for the repaired copy too,
    // as repair replaces only bytes from 0x80 up and leaves brackets and quotes alone.
    if (NestingDepth(text) > kMaxJsonDepth) {
        if (error) *error = "nesting deeper than " + std::to_string(kMaxJsonDepth);
        return std::nullopt;
    }
    try {
        if (IsValidUtf8(text)) return Json::parse(text.begin(), text.end());
        // Bad bytes inside a string survive as U+FFFD; outside one, the parser still rejects them.
        const std::string clean = SanitizeUtf8(text);
        return Json::parse(clean);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    } catch (...) {
        if (error) *error = "unknown parse failure";
    }
    return std::nullopt;
}

std::string DumpJson(const Json& value, int indent) {
    try {
        return value.dump(indent, ' ', false, nlohmann::detail::error_handler_t::replace);
    } catch (...) {
        // Still valid JSON, but a caller cannot tell it from a real null.
        return "null";
    }
}

}  // namespace engine
