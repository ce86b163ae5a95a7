/*
 * Converts PNG bytes in memory to RGBA8 pixels and back through libpng. DecodePng and EncodePng
 * check their input, own the C++ objects and turn failure into nullopt, while DecodeInto and
 * EncodeInto manage the libpng handles and move bytes through callbacks. A libpng error runs
 * OnError, which stores the message in the caller's ErrorSink and jumps back to the setjmp of the
 * running function, where the handles are freed.
 */
#include "engine/platform/Png.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

// libpng reports errors by longjmp. The functions that set the jump point keep only plain
// locals, and every C++ object they touch lives in the caller, so the jump skips no destructor.

struct ErrorSink {
    char message[200] = "";
};

void OnError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    if (sink) {
        // Cut to 199 characters; strncpy adds no terminator when it cuts, so the next line sets
        // one.
        std::strncpy(sink->message, message ? message : "unknown error", sizeof sink->message - 1);
        sink->message[sizeof sink->message - 1] = '\0';
    }
    // libpng requires that an error callback does not return.
    png_longjmp(png, 1);
}

// With a null callback libpng would print warnings to stderr itself.
void OnWarning(png_structp, png_const_charp) {}

struct Source {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap, whereas pos + count might. png_error
    // does not return, so the copy is not reached.
    if (src->size - src->pos < count) png_error(png, "the PNG data is truncated");
    std::memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

void AppendToString(png_structp png, png_bytep data, size_t count) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

// Given explicitly because a null flush callback makes libpng fall back to its own, which expects
// a FILE.
void NoFlush(png_structp) {}

enum class DecodeResult { Ok, Failed, TooLarge };

DecodeResult DecodeInto(Source* src, ErrorSink* sink, int maxDim, size_t maxBytes, ImageRGBA* image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, sink, OnError, OnWarning);
    if (!png) return DecodeResult::Failed;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return DecodeResult::Failed;
    }
    // A later png_error resumes here with a nonzero result. The failed creations above come before
    // the jump point, so they clean up on their own.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodeResult::Failed;
    }
    png_set_read_fn(png, src, ReadFromMemory);
    // Checked while the header is read, so an oversized side fails in png_read_info, before pixel
    // memory is allocated.
    png_set_user_limits(png, static_cast<png_uint_32>(maxDim), static_cast<png_uint_32>(maxDim));
    // Text and profile chunks are capped too (a compressed chunk can be a bomb of its own).
    png_set_chunk_malloc_max(png, 8u << 20);

    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Computed in 64 bits. A 4096 x 4096 image needs 67108864 bytes, so it passes the default side
    // limit but not the default 32 MiB.
    if (static_cast<uint64_t>(width) * height * 4 > maxBytes) {
        std::snprintf(sink->message, sizeof sink->message, "%ux%u pixels exceed the limit of %zu bytes", width, height,
                      maxBytes);
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodeResult::TooLarge;
    }
    const int colorType = png_get_color_type(png, info);
    // Together these bring each format to four 8-bit channels: expand unpacks palettes and low-bit
    // grey and turns tRNS into alpha, strip_16 drops the low byte, and grey is repeated into R, G
    // and B.
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Opaque alpha is added only when neither an alpha channel nor tRNS supplies one; otherwise
    // the row would not come out at four channels.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // 7 for an interlaced file, otherwise 1. Each pass revisits the same rows and fills in more
    // pixels, so the buffer must keep its contents between passes.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Rows are stored width * 4 bytes apart, so a longer row would run past the end of the buffer.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected pixel layout");

    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, image->pixels.data() + static_cast<size_t>(y) * width * 4, nullptr);

    png_destroy_read_struct(&png, &info, nullptr);
    return DecodeResult::Ok;
}

bool EncodeInto(const ImageRGBA* image, std::string* out, ErrorSink* sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendToString, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(image->width) * 4;
    for (int y = 0; y < image->height; ++y)
        png_write_row(png, const_cast<png_bytep>(image->pixels.data() + static_cast<size_t>(y) * stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<ImageRGBA> DecodePng(std::string_view bytes, std::string* error, int maxDim, size_t maxBytes) {
    auto fail = [&](std::string why) -> std::optional<ImageRGBA> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > maxBytes) return fail("the PNG file is larger than " + std::to_string(maxBytes) + " bytes");
    // The size is tested first because png_sig_cmp reads 8 bytes.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        return fail("not a PNG file");
    // A negative limit would become a huge one in the cast to png_uint_32.
    if (maxDim < 1) maxDim = 1;

    Source src{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    ErrorSink sink;
    ImageRGBA image;
    if (DecodeInto(&src, &sink, maxDim, maxBytes, &image) != DecodeResult::Ok)
        return fail(std::string("cannot decode the PNG: ") + (sink.message[0] ? sink.message : "unknown error"));
    return image;
}

std::optional<std::string> EncodePng(const ImageRGBA& image) {
    // With sides capped at a million the byte count is at most 4,000,000,000,000, which a 64-bit
    // size_t holds. The exact match below keeps EncodeInto's row pointers inside the buffer.
    if (image.width <= 0 || image.height <= 0 || image.width > 1'000'000 || image.height > 1'000'000) return std::nullopt;
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) return std::nullopt;
    std::string out;
    ErrorSink sink;
    if (!EncodeInto(&image, &out, &sink)) return std::nullopt;
    return out;
}

}  // namespace engine
