/*
 * Checks the Base64, gzip and PNG codecs on plain strings in memory, without starting the engine.
 * Valid data must come back byte for byte, and damaged or oversized data must give an empty
 * result, for gzip and PNG with an error text as well. Inputs the encoders do not produce are made
 * by helpers: a fixed-seed byte generator and a small PNG writer that puts together checksummed
 * chunks around zlib data. One test stacks gzip under Base64 and takes the layers off in reverse
 * order.
 */
#include "engine/platform/Base64.h"
#include "engine/platform/Gzip.h"
#include "engine/platform/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

using namespace engine;

namespace {

// Mostly bytes above 0x7f, which are negative where char is signed. A hex escape takes in every
// hex digit that follows it, so a letter from a to f or a digit placed right after one would
// change the byte.
const std::string kPersian =
    "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xAF\xD9\x86\xDB\x8C\xD8\xA7! \xDA\xAF\xD9\x84 \xDB\xB1\xDB\xB2\xDB\xB3";

// The standard fixes the output of mt19937 for a given seed, so a failure can be repeated with the
// same bytes.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

}  // namespace

TEST(Gzip, RoundTrips) {
    const std::string cases[] = {
        "",
        "a",
        kPersian,
        R"({"totalCoin":120,"playerName":")" + kPersian + R"(","ch_level":[1,2,3]})",
        std::string(100000, 'x'),
        RandomBytes(70000, 1),
    };
    for (const std::string& text : cases) {
        const std::string packed = GzipCompress(text);
        // A gzip member has a 10-byte header and an 8-byte trailer, so even the empty string packs
        // to at least 18 bytes.
        ASSERT_GE(packed.size(), 18u);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
        // Without the cast, 0x8b in a signed char would be negative and never equal the constant.
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
        EXPECT_EQ(packed[2], 8);  // deflate
        const auto back = GzipDecompress(packed);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, text);
    }
}

TEST(Gzip, DamagedDataIsRefusedWithAReason) {
    const std::string good = GzipCompress(std::string(5000, 'q') + kPersian);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x55;
    std::string badCrc = good;
    // The trailer is a 4-byte CRC followed by a 4-byte length, so size - 6 is the third CRC byte.
    // The data and the length stay right and only the checksum can give the damage away.
    badCrc[good.size() - 6] ^= 1;
    // Exactly one complete member is accepted. The gzip format allows several in a row, but the
    // decoder refuses good + good just as it refuses trailing text.
    const std::string cases[] = {
        "",
        "not gzip at all, just some text",
        good.substr(0, good.size() - 1),
        good.substr(0, 20),
        flipped,
        badCrc,
        good + "trailing",
        good + good,  // a second member
        std::string("\x1f\x8b", 2) + RandomBytes(100, 2),
    };
    for (const std::string& data : cases) {
        std::string error;
        EXPECT_FALSE(GzipDecompress(data, 1 << 20, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(Gzip, BombStopsAtTheCap) {
    const std::string bomb = GzipCompress(std::string(8u << 20, '\0'));
    ASSERT_LT(bomb.size(), 40000u);
    std::string error;
    // The data unpacks to 8 MiB against a cap of 4 MiB, so unpacking must end in a refusal,
    // however small the packed input is.
    EXPECT_FALSE(GzipDecompress(bomb, 4u << 20, &error).has_value());
    // The message has to contain this word; rewording the error breaks the test.
    EXPECT_NE(error.find("limit"), std::string::npos);
    // Exactly at the cap is fine.
    const std::string small = GzipCompress(std::string(1000, 'z'));
    EXPECT_TRUE(GzipDecompress(small, 1000).has_value());
    // The cap is inclusive: 1000 bytes fit a cap of 1000 and are refused at 999.
    EXPECT_FALSE(GzipDecompress(small, 999).has_value());
}

TEST(Base64, KnownVectorsAndRoundTrips) {
    struct Case { std::string plain, encoded; };
    // Lengths 1, 2 and 3 give two, one and no padding signs. The row with high bytes needs "/",
    // which tells the standard alphabet from the URL one. An empty text decodes to an empty
    // string, not to a failure.
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "2LPZhNin2YU="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), c.plain);
    }
    const std::string bytes = RandomBytes(10000, 3);
    const std::string encoded = Base64Encode(bytes);
    // The encoder writes one unbroken line, even for long data.
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(Base64Decode(encoded), bytes);
    // The decoder does skip line ends, although it refuses a space or a tab.
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy\n"), "foobar");
}

TEST(Base64, RefusesMalformedText) {
    // Covers missing or misplaced padding, data after padding, a length that is no multiple of
    // four, blanks inside the text, and the URL signs "-" and "_", which are not translated.
    const char* cases[] = {"Zg", "Zg=", "Z===", "Zm9v Ymfy", "Zm9-", "Zm9_", "Zg==Zg==", "Zg=a", "=Zg=", "Zm9vY", "Zm\t9v", "Zm9v!"};
    for (const char* c : cases) EXPECT_FALSE(Base64Decode(c).has_value()) << c;
}

TEST(Base64, CloudPayloadLayersRoundTrip) {
    const std::string json = R"({"playerName":")" + kPersian + R"(","totalCoin":5})";
    // Compressed first and encoded second, so reading must undo Base64 before gzip.
    const std::string payload = Base64Encode(GzipCompress(json));
    const auto unpacked = Base64Decode(payload);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(GzipDecompress(*unpacked), json);
}

namespace {

// Each channel follows its own formula and alpha varies too, so swapped channels, swapped axes or
// a dropped alpha show up. The casts wrap at 256: x = 37 gives 259, stored as 3.
ImageRGBA Gradient(int w, int h) {
    ImageRGBA img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.pixels.insert(img.pixels.end(), {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 13),
                                                 static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(255 - x)});
    return img;
}

// Highest byte first, as PNG wants: 13 becomes 00 00 00 0d.
void PutBE32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (i * 8)) & 0xff);
}

// Appends length, type, body and CRC. The length counts the body alone, while the CRC covers type
// and body together. Exactly four characters are read from type.
void Chunk(std::string& png, const char* type, const std::string& body) {
    PutBE32(png, static_cast<uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    png += typed;
    PutBE32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A PNG built by hand, for the layouts and damages the encoder never writes.
std::string HandMadePng(uint32_t w, uint32_t h, int depth, int colorType, const std::string& scanlines,
                        const std::string& extraBeforeIdat = "") {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    PutBE32(ihdr, w);
    PutBE32(ihdr, h);
    ihdr += static_cast<char>(depth);
    ihdr += static_cast<char>(colorType);
    // Compression, filter and interlace method, all zero, which means no interlacing.
    ihdr += std::string(3, '\0');
    Chunk(png, "IHDR", ihdr);
    // Goes between IHDR and IDAT, where a palette and its transparency have to stand.
    png += extraBeforeIdat;
    // Room for the worst case. compress then puts the real size into len, and the string is cut to
    // it before it becomes the chunk body.
    uLongf len = compressBound(static_cast<uLong>(scanlines.size()));
    std::string z(len, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(scanlines.data()),
             static_cast<uLong>(scanlines.size()));
    z.resize(len);
    // The rows are packed just as given, each with its leading filter byte from the caller.
    // Nothing here compares them with w and h, which lets a test write a header that does not fit
    // its data.
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace

TEST(Png, EncodeDecodeRoundTrip) {
    const ImageRGBA sizes[] = {Gradient(1, 1), Gradient(2, 2), Gradient(37, 5), Gradient(128, 64)};
    for (const ImageRGBA& img : sizes) {
        const auto png = EncodePng(img);
        ASSERT_TRUE(png.has_value());
        std::string error;
        const auto back = DecodePng(*png, &error);
        ASSERT_TRUE(back.has_value()) << error;
        EXPECT_EQ(back->width, img.width);
        EXPECT_EQ(back->height, img.height);
        EXPECT_EQ(back->pixels, img.pixels);
    }
    ImageRGBA mismatched = Gradient(4, 4);
    // Leaves 63 bytes where 4 x 4 pixels need 64, which the encoder must refuse.
    mismatched.pixels.pop_back();
    EXPECT_FALSE(EncodePng(mismatched).has_value());
    EXPECT_FALSE(EncodePng(ImageRGBA{}).has_value());
}

TEST(Png, OtherLayoutsComeBackAsRgba) {
    // 2x1 grey 8-bit: filter byte 0, then two samples.
    const auto grey = DecodePng(HandMadePng(2, 1, 8, 0, std::string("\0\x10\xf0", 3)));
    ASSERT_TRUE(grey);
    // A grey sample fills red, green and blue, and alpha becomes 255 where the file has none.
    EXPECT_EQ(grey->pixels, (std::vector<uint8_t>{0x10, 0x10, 0x10, 255, 0xf0, 0xf0, 0xf0, 255}));
    // 1x1 RGB 16-bit: high bytes survive.
    const auto deep = DecodePng(HandMadePng(1, 1, 16, 2, std::string("\0\x12\x00\x34\x00\x56\x00", 7)));
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->pixels, (std::vector<uint8_t>{0x12, 0x34, 0x56, 255}));
    // 2x1 palette with a transparent first entry.
    std::string plte;
    Chunk(plte, "PLTE", std::string("\xff\x00\x00\x00\x00\xff", 6));
    // One alpha value for two palette entries: the first becomes transparent and the second,
    // having none, stays opaque. The explicit length keeps the zero byte, which would otherwise
    // end the string.
    Chunk(plte, "tRNS", std::string("\x00", 1));
    const auto pal = DecodePng(HandMadePng(2, 1, 8, 3, std::string("\0\x00\x01", 3), plte));
    ASSERT_TRUE(pal);
    EXPECT_EQ(pal->pixels, (std::vector<uint8_t>{255, 0, 0, 0, 0, 0, 255, 255}));
}

TEST(Png, BadInputIsRefusedWithAReason) {
    const std::string good = *EncodePng(Gradient(64, 64));
    std::string badCrc = good;
    badCrc[good.size() / 2] ^= 0x20;
    struct Case { const char* name; std::string bytes; int maxDim; size_t maxBytes; };
    // The 60000 x 60000 header passes its side limit but asks for 14.4 billion bytes, more than 32
    // bits can hold, so the size must be worked out in a wider type. The short one needs 4 * (1 +
    // 16) = 68 bytes of rows and has 5.
    const Case cases[] = {
        {"empty", "", 4096, 32u << 20},
        {"text", "hello, this is not a picture", 4096, 32u << 20},
        {"signature only", good.substr(0, 8), 4096, 32u << 20},
        {"truncated header", good.substr(0, 20), 4096, 32u << 20},
        {"truncated data", good.substr(0, good.size() / 2), 4096, 32u << 20},
        {"damaged", badCrc, 4096, 32u << 20},
        {"too wide for the limit", good, 32, 32u << 20},
        {"pixels over the byte cap", good, 4096, 64 * 64 * 4 - 1},
        {"file over the byte cap", good, 4096, good.size() - 1},
        {"huge header", HandMadePng(60000, 60000, 8, 6, std::string(10, '\0')), 100000, 32u << 20},
        {"zero width", HandMadePng(0, 5, 8, 6, std::string(10, '\0')), 4096, 32u << 20},
        {"short pixel data", HandMadePng(4, 4, 8, 6, std::string(5, '\0')), 4096, 32u << 20},
        {"bad colour type", HandMadePng(1, 1, 8, 5, std::string(5, '\0')), 4096, 32u << 20},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodePng(c.bytes, &error, c.maxDim, c.maxBytes).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // Both limits are inclusive: a side of 64 and 64 * 64 * 4 = 16384 bytes are just enough. The
    // error pointer may be null.
    EXPECT_TRUE(DecodePng(good, nullptr, 64, 64 * 64 * 4).has_value());
}
