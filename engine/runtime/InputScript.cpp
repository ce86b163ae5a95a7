#include "engine/runtime/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

namespace engine {

namespace {
// Whole numbers without a sign or overflow: from_chars reports a value past int, never wraps.
bool ParseInt(std::string_view s, int& out) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
// A word of the script as the log shows it: a long one is cut (at a character boundary).
std::string Shown(const std::string& word) {
  constexpr size_t kLongest = 40;
  if (word.size() <= kLongest) return word;
  size_t cut = kLongest;
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
  return word.substr(0, cut) + "...";
}
// Screen coordinates: finite numbers only, so nothing downstream meets a NaN or an infinity.
bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t n = 0;
    out = std::stof(s, &n);
    return n == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}
}  // namespace

bool InputScript::LoadFile(const std::filesystem::path& file) {
  auto text = ReadWholeFile(file, 4 << 20);
  if (!text) {
    Log::Error("input script not readable: " + file.string());
    return false;
  }
  Parse(*text);
  return true;
}

namespace {

using Event = InputScript::Event;

// Each reader below fills `e` from its words of the line and returns why the line is skipped,
// or "" when it reads.

std::string ReadFrame(const std::string& word, Event& e) {
  const std::string range = "frame number " + Shown(word) + " out of range (0 to " +
                            std::to_string(InputScript::kMaxFrame) + ")";
  if (!ParseInt(word, e.frame)) return AllDigits(word) ? range : "frame number expected";
  if (e.frame > InputScript::kMaxFrame) return range;
  return "";
}

// key down|up|press NAME; a press is a down now and an up a frame later.
std::string ReadKey(std::istringstream& ls, Event& e, bool& press) {
  std::string phase, key;
  ls >> phase >> key;
  if (KeyFromName(key) == KeyCode::None) return "unknown key \"" + Shown(key) + "\"";
  e.arg = key;
  if (phase == "down") {
    e.kind = Event::Kind::KeyDown;
  } else if (phase == "up") {
    e.kind = Event::Kind::KeyUp;
  } else if (phase == "press") {
    e.kind = Event::Kind::KeyDown;  // and the release a frame later (kMaxFrame + 1 fits)
    press = true;
  } else {
    return "key down, up or press expected";
  }
  return "";
}

// pointer [N] down|move|up X Y
std::string ReadPointer(std::istringstream& ls, Event& e) {
  std::string phase, xs, ys;
  ls >> phase;
  if (AllDigits(phase)) {
    if (!ParseInt(phase, e.pointer) || e.pointer >= Input::kMaxPointers)
      return "pointer number " + Shown(phase) + " out of range (0 to " +
             std::to_string(Input::kMaxPointers - 1) + ")";
    ls >> phase;
  }
  ls >> xs >> ys;
  if (!ParseFloat(xs, e.x) || !ParseFloat(ys, e.y)) return "pointer x y expected";
  if (phase == "down") e.kind = Event::Kind::PointerDown;
  else if (phase == "move") e.kind = Event::Kind::PointerMove;
  else if (phase == "up") e.kind = Event::Kind::PointerUp;
  else return "pointer down, move or up expected";
  return "";
}

// The event after the frame number, to the end of the line.
std::string ReadEvent(std::istringstream& ls, const std::string& verb, Event& e, bool& press) {
  std::string why;
  if (verb == "key") {
    why = ReadKey(ls, e, press);
  } else if (verb == "click") {
    ls >> e.arg;
    if (e.arg.empty()) return "object name expected";
    e.kind = Event::Kind::Click;
  } else if (verb == "pointer") {
    why = ReadPointer(ls, e);
  } else if (verb == "text") {
    std::string rest;
    std::getline(ls, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    e.kind = Event::Kind::Text;
    e.arg = rest;
  } else {
    return "unknown event \"" + Shown(verb) + "\"";
  }
  if (!why.empty()) return why;
  // A line that says more than its event was most likely meant otherwise: not guessed at.
  // A word starting with # begins a comment (text events take the whole rest of their line).
  if (std::string extra; ls >> extra && extra[0] != '#')
    return "unexpected \"" + Shown(extra) + "\" after the event";
  return "";
}

}  // namespace

void InputScript::Parse(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string line;
  size_t lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    std::string frameS, verb;
    ls >> frameS >> verb;
    Event e{};
    bool press = false;
    std::string why = ReadFrame(frameS, e);
    if (why.empty()) why = ReadEvent(ls, verb, e, press);
    if (!why.empty()) {
      if (errors_ < std::numeric_limits<int>::max()) ++errors_;
      Log::Warning("input script line " + std::to_string(lineNo) + " skipped: " + why);
      continue;
    }
    events_.push_back(e);
    if (press) {
      e.frame += 1;
      e.kind = Event::Kind::KeyUp;
      events_.push_back(e);
    }
  }
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  next_ = 0;
}

void InputScript::Apply(int frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& e = events_[next_++];
    if (e.frame < frame) continue;  // missed (script started late)
    switch (e.kind) {
      case Event::Kind::KeyDown: Input::QueueKey(KeyFromName(e.arg), true); break;
      case Event::Kind::KeyUp: Input::QueueKey(KeyFromName(e.arg), false); break;
      case Event::Kind::PointerDown:
        Input::QueuePointer(PointerPhase::Down, {e.x, e.y}, e.pointer);
        break;
      case Event::Kind::PointerMove:
        Input::QueuePointer(PointerPhase::Move, {e.x, e.y}, e.pointer);
        break;
      case Event::Kind::PointerUp:
        Input::QueuePointer(PointerPhase::Up, {e.x, e.y}, e.pointer);
        break;
      case Event::Kind::Text: Input::QueueText(e.arg); break;
      case Event::Kind::Click: {
        // A real tap where a finger can press the element; refused when none can.
        UIElement* target = EventSystem::FindTapTarget(e.arg);
        if (!target) {
          Log::Warning(std::string(kClickRefused) + " \"" + e.arg + "\" at frame " +
                       std::to_string(frame) + ": no such element");
          break;
        }
        TapPoint tap = EventSystem::FindTapPoint(*target);
        if (!tap.reachable) {
          Log::Warning(std::string(kClickRefused) + " \"" + e.arg + "\" at frame " +
                       std::to_string(frame) + ": " + tap.blocker);
          break;
        }
        Input::QueuePointer(PointerPhase::Down, tap.screen);
        Input::QueuePointer(PointerPhase::Up, tap.screen);
        break;
      }
    }
  }
}

}  // namespace engine
