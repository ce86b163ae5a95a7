#pragma once

#include <array>

// Display names of the character roster: entry 0 is the starting character, entries 1-20 the
// roster characters. The balancing reset writes them all; later data migrations rewrite some.
struct RosterDefaults {
  static constexpr int entryCount = 21;
  static constexpr std::array<const char*, entryCount> characterNames{
      "تازه وارد",  // 0: the starting character
      "آرش",        // 1
      "بهراد",      // 2
      "کیان",       // 3
      "سامان",      // 4
      "پویا",       // 5
      "نیما",       // 6
      "مهران",      // 7
      "سینا",       // 8
      "امید",       // 9
      "فرهاد",      // 10
      "کاوه",       // 11
      "بردیا",      // 12
      "رامین",      // 13
      "شاهین",      // 14
      "داریوش",     // 15
      "یاشار",      // 16
      "آرمان",      // 17
      "سپهر",       // 18
      "میلاد",      // 19
      "پارسا",      // 20
  };
};
