// The mailbox's readers: message texts and addresses from the title data, and the picture check,
// with a short run of the fuzz body.
#include <gtest/gtest.h>

#include <random>

#include "core/MailMessage.h"
#include "fuzz/MailMessageFuzzBody.h"
#include "tests/mailbox/MailboxTestSupport.h"

// Slots count from zero, so 1 stands for letter B and 3 for letter D. The mailbox tests use these
// names both as title data keys and as PlayerPrefs keys, so a changed name loses what is already
// stored.
TEST(MailMessage, KeysOfEachSlot) {
  const MailKeys b = MailKeysFor(1);
  EXPECT_EQ(b.title, "MessageTitle_B");
  EXPECT_EQ(b.text, "MessageText_B");
  EXPECT_EQ(b.link, "MessageLink_B");
  EXPECT_EQ(b.image, "MessageImage_B");
  EXPECT_EQ(b.visited, "MessageVisited_B");
  EXPECT_EQ(b.cacheFile, "cachedImage_B.png");
  EXPECT_EQ(MailKeysFor(3).cacheFile, "cachedImage_D.png");
}

TEST(MailMessage, TextsAreKeptPlainAndAddressesOnlyWhenWebAddresses) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  // The control-character literal is split after \x01 because the b would otherwise be read as
  // another hex digit.
  const Case texts[] = {
      {"persian with a line break", "سلام\nدوست", "سلام\nدوست"},
      {"control characters", std::string("a\x01" "b\tc\x7f", 6), "abc"},
      {"broken utf-8", "ok\xff\xfe\xd8", "ok"},
      {"overlong and surrogate", "\xc0\xaf\xed\xa0\x80x", "x"},
  };
  for (const Case& c : texts) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlainMailText(c.in, 100), c.out);
  }
  // A cut never splits a character.
  EXPECT_EQ(PlainMailText("سلام", 3), "س");

  // Slot A has a refused address and no text; slot B has an overlong title and a scheme in
  // capitals.
  std::map<std::string, std::string> data = {{"MessageTitle_A", "عنوان"},
                                             {"MessageImage_A", "ftp://x/y.png"},
                                             {"MessageTitle_B", std::string(1000, 't')},
                                             {"MessageLink_B", "none"},
                                             {"MessageImage_B", "HTTPS://cdn.example/p.png"}};
  bool bad = false;
  MailMessage a = ReadMailMessage(data, 0, &bad);
  EXPECT_EQ(a.title, "عنوان");
  EXPECT_FALSE(a.text);
  EXPECT_FALSE(a.image);
  // The flag comes from the ftp address, not from the absent text: slot B lacks its text too and
  // reads as good.
  EXPECT_TRUE(bad);
  MailMessage b = ReadMailMessage(data, 1, &bad);
  EXPECT_EQ(b.title->size(), kMaxMailTitleBytes);
  EXPECT_EQ(b.link, "none");
  EXPECT_EQ(b.image, "HTTPS://cdn.example/p.png");
  // The flag was still true from slot A, so the reader has to clear it as well as set it.
  EXPECT_FALSE(bad);
  EXPECT_FALSE(IsMailPictureAddress("http://a/" + std::string(kMaxMailAddressBytes, 'x')));
  EXPECT_FALSE(IsMailPictureAddress("http://a/b c.png"));
}

TEST(MailMessage, PictureCheck) {
  EXPECT_TRUE(CheckMailPicture(TestPng(3, 2, 1)));
  std::string error;
  // One pixel too wide but only one high, so the limit is on the side, not the area.
  EXPECT_FALSE(CheckMailPicture(TestPng(kMaxMailPictureSide + 1, 1, 1), &error));
  EXPECT_FALSE(CheckMailPicture("not a picture", &error));
  EXPECT_FALSE(CheckMailPicture(std::string(kMaxMailPictureBytes + 1, 'x'), &error));
  // The x bytes are no PNG either; the message shows that the size was what got reported.
  EXPECT_NE(error.find("larger than"), std::string::npos);
}

TEST(MailMessageFuzz, ShortRunNeverCrashes) {
  const std::vector<std::string> seeds = {
      "خبر\x01متن\nخط\x01https://example.org\x01http://127.0.0.1/a.png",
      "T\x01\x01none\x01javascript:alert(1)\x01\xff\xfe", TestPng(4, 3, 9)};
  // A fixed seed and plain remainders repeat the same inputs on each run, so a crash can be
  // reproduced.
  std::mt19937 random(77);
  for (int n = 0; n < 20000; ++n) {
    std::string s = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 5);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the length, which lets an insert append; erasing and overwriting
      // skip that position.
      const size_t at = s.empty() ? 0 : random() % (s.size() + 1);
      switch (random() % 3) {
        case 0:
          s.insert(at, 1, static_cast<char>(random() & 0xFF));
          break;
        case 1:
          if (at < s.size()) s.erase(at, 1 + random() % 4);
          break;
        default:
          if (at < s.size()) s[at] = static_cast<char>(random() & 0xFF);
          break;
      }
    }
    FuzzMailMessage(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  SUCCEED();
}
