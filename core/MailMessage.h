#pragma once
// The mailbox's server messages as the title data carries them, and the checks a downloaded
// message picture passes before it is shown or cached. The operators write the title data, but
// it travels over the network and its picture addresses point anywhere, so every value here is
// read strictly: texts are plain UTF-8 within a length, addresses are http(s) only, pictures are
// whole PNGs within a size.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Png.h"

// Slots of the preference store and the message buttons: "A" to "D" (only A and B are fetched).
constexpr int kMailSlotCount = 4;
constexpr int kFetchedMailSlots = 2;

// The keys of one slot: title data and preference store share the first four names.
struct MailKeys {
  std::string title, text, link, image, visited, cacheFile;
};
// Slot 0 "A" ... 3 "D"; another index gives slot A's keys.
MailKeys MailKeysFor(int slot);
char MailSlotLetter(int slot);

// The link text that means "no link".
inline constexpr const char* kNoMailLink = "none";

// Longest texts kept, in bytes (a cut never splits a character).
constexpr size_t kMaxMailTitleBytes = 300;
constexpr size_t kMaxMailTextBytes = 6000;
constexpr size_t kMaxMailAddressBytes = 2048;

// A text from the title data as the mailbox keeps it: broken UTF-8 and control characters other
// than line breaks removed, cut to `maxBytes`.
std::string PlainMailText(std::string_view text, size_t maxBytes);

// One message of the title data; a member is empty when its key is missing.
struct MailMessage {
  std::optional<std::string> title, text, link, image;
};
// Reads slot `slot` of `titleData`, each value through PlainMailText (title, text, link) or, for
// the picture, kept as sent when it is a usable address (else empty, with `badImage` set).
MailMessage ReadMailMessage(const std::map<std::string, std::string>& titleData, int slot,
                            bool* badImage = nullptr);

// An address the mailbox downloads from: http or https, no blanks or control characters, at
// most kMaxMailAddressBytes.
bool IsMailPictureAddress(std::string_view address);

// Limits of a message picture: the reply's bytes and each side of the decoded image.
constexpr size_t kMaxMailPictureBytes = size_t{2} << 20;
constexpr int kMaxMailPictureSide = 2048;

// The picture in `bytes`, decoded, when it is a whole PNG within the limits; nullopt with the
// reason in `error` otherwise.
std::optional<engine::ImageRGBA> CheckMailPicture(std::string_view bytes,
                                                  std::string* error = nullptr);
