#pragma once
// One input through the mailbox's readers: the input is split into title-data keys and values
// (alternate lines, with a slot key name put in front of every second one so the readers see
// their own keys), every slot is read, and the whole input is checked as a message picture.
// Used by the libFuzzer harness and by the short run in the test suite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "core/MailMessage.h"

inline void FuzzMailMessage(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> titleData;
  const char* names[] = {"Title", "Text", "Link", "Image"};
  size_t at = 0;
  for (int k = 0; at <= input.size() && k < 64; ++k) {
    const size_t end = std::min(input.find('\x01', at), input.size());
    const std::string key = std::string("Message") + names[(k / kMailSlotCount) % 4] + "_" +
                            MailSlotLetter(k % kMailSlotCount);
    titleData[key] = std::string(input.substr(at, end - at));
    at = end + 1;
  }
  for (int slot = 0; slot < kMailSlotCount; ++slot) {
    bool bad = false;
    const MailMessage m = ReadMailMessage(titleData, slot, &bad);
    if (m.title && m.title->size() > kMaxMailTitleBytes) std::abort();
    if (m.text && m.text->size() > kMaxMailTextBytes) std::abort();
    if (m.image && !IsMailPictureAddress(*m.image)) std::abort();
    // What PlainMailText keeps reads back unchanged.
    if (m.text && PlainMailText(*m.text, kMaxMailTextBytes) != *m.text) std::abort();
  }
  std::string error;
  if (auto image = CheckMailPicture(input, &error)) {
    if (image->width > kMaxMailPictureSide || image->height > kMaxMailPictureSide) std::abort();
    if (image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4) std::abort();
  }
}
