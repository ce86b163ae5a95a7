#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ImageRGBA {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, rows top to bottom, width * 4 bytes each
};

// Any PNG (palette, grey, 16-bit, interlaced) comes back as RGBA8. Refused with a reason:
// damaged or truncated data, a side longer than maxDim, and input or decoded pixels larger
// than maxBytes.
std::optional<ImageRGBA> DecodePng(std::string_view bytes, std::string* error = nullptr, int maxDim = 4096,
                                   size_t maxBytes = size_t{32} << 20);

// nullopt when the image is empty or its pixel count does not match its size.
std::optional<std::string> EncodePng(const ImageRGBA& image);

}  // namespace engine
