/*
 * Turns the backend's title data into mail messages that can be shown. The slot number gives a
 * letter, the letter gives the keys, and ReadMailMessage looks those up, cleaning and shortening
 * the texts and checking the picture address. A missing key leaves its field at the default.
 * Picture bytes are checked separately by CheckMailPicture, once the caller has them.
 */
#include "core/MailMessage.h"

#include "engine/platform/Http.h"

namespace {

// Length of the UTF-8 sequence starting at s[i] when it is well formed (no overlongs, no
// surrogates, at most U+10FFFF), else 0.
size_t SequenceLength(std::string_view s, size_t i) {
  // Read as unsigned because plain char may be signed, and then bytes from 0x80 up would compare
  // as negative.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  size_t n;
  // These limits apply to the second byte only, where the special lead bytes narrow the range: E0
  // 80 80 is refused because E0 needs at least A0 next. Later bytes take the full 80 to BF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must stand before the reads below, which would otherwise run past the end of a text cut off in
  // mid-character.
  if (i + n > s.size()) return 0;
  if (b(1) < lo || b(1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(k) < 0x80 || b(k) > 0xBF) return 0;
  return n;
}

}  // namespace

char MailSlotLetter(int slot) {
  // Slot 2 gives 'C'. A slot out of range falls back to 'A', so MailKeysFor still returns usable
  // keys.
  return slot >= 0 && slot < kMailSlotCount ? static_cast<char>('A' + slot) : 'A';
}

MailKeys MailKeysFor(int slot) {
  const std::string x(1, MailSlotLetter(slot));
  return {"MessageTitle_" + x,   "MessageText_" + x,    "MessageLink_" + x,
          "MessageImage_" + x,   "MessageVisited_" + x, "cachedImage_" + x + ".png"};
}

std::string PlainMailText(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(std::min(text.size(), maxBytes));
  for (size_t i = 0; i < text.size();) {
    const size_t n = SequenceLength(text, i);
    if (n == 0) {
      ++i;  // a broken byte is dropped
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Line breaks stay; tabs, carriage returns and other one-byte control characters are dropped
    // and do not count towards maxBytes.
    const bool control = n == 1 && ((c < 0x20 && c != '\n') || c == 0x7F);
    if (!control) {
      // Cuts between characters, never inside one: with a limit of 5, three two-byte letters are
      // cut to two. It stops instead of skipping, so no shorter character from further on slips
      // in.
      if (out.size() + n > maxBytes) break;
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

bool IsMailPictureAddress(std::string_view address) {
  return address.size() <= kMaxMailAddressBytes && engine::IsWebAddress(address);
}

MailMessage ReadMailMessage(const std::map<std::string, std::string>& titleData, int slot,
                            bool* badImage) {
  const MailKeys keys = MailKeysFor(slot);
  MailMessage m;
  // Reset first, so true afterwards means that an address was present and refused; a missing one
  // leaves it false.
  if (badImage) *badImage = false;
  auto get = [&](const std::string& key) -> const std::string* {
    auto it = titleData.find(key);
    return it == titleData.end() ? nullptr : &it->second;
  };
  if (const std::string* v = get(keys.title)) m.title = PlainMailText(*v, kMaxMailTitleBytes);
  if (const std::string* v = get(keys.text)) m.text = PlainMailText(*v, kMaxMailTextBytes);
  if (const std::string* v = get(keys.link)) m.link = PlainMailText(*v, kMaxMailAddressBytes);
  if (const std::string* v = get(keys.image)) {
    if (IsMailPictureAddress(*v))
      m.image = *v;
    else if (badImage)
      *badImage = true;
  }
  return m;
}

std::optional<engine::ImageRGBA> CheckMailPicture(std::string_view bytes, std::string* error) {
  // Tested before decoding, so an oversized download costs no decoding work.
  if (bytes.size() > kMaxMailPictureBytes) {
    if (error) *error = "the picture is larger than " + std::to_string(kMaxMailPictureBytes) + " bytes";
    return std::nullopt;
  }
  std::string reason;
  // The last argument bounds the decoded size at 4 bytes per pixel for the largest allowed square.
  // size_t comes first so that the whole product is worked out in that type.
  auto image = engine::DecodePng(bytes, &reason, kMaxMailPictureSide,
                                 size_t{kMaxMailPictureSide} * kMaxMailPictureSide * 4);
  if (!image) {
    if (error) *error = "not a usable PNG picture: " + reason;
    return std::nullopt;
  }
  if (image->width <= 0 || image->height <= 0) {
    if (error) *error = "the picture is empty";
    return std::nullopt;
  }
  return image;
}
