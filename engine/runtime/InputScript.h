#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A script of frame-numbered input events, one per line:
//   120 key down Space        120 key up Space        200 key press W   (down, up a frame later)
//   300 click PlayButton      (a finger's tap on the element of that name, where one can press
//                              it; refused with one log line saying what stands in the way)
//   310 pointer down 640 296  315 pointer move 700 296  320 pointer up 700 296   (screen pixels)
//   310 pointer 2 down 640 296   (a finger of its own, 0 .. 9; without the number, pointer 0)
//   400 text سلام             (types UTF-8 text into the focused field)
// Blank lines and lines starting with # are ignored; after an event (not text, which takes the
// rest of its line) a word starting with # begins a comment. A bad line is logged and skipped:
// an unknown event, a frame number outside 0 .. kMaxFrame, or words left over after the event.
class InputScript {
 public:
  static constexpr int kMaxFrame = 10'000'000;  // about 46 hours at 60 frames a second
  // How each refused click's log line starts (tests fail on it).
  static constexpr const char* kClickRefused = "input script: tap refused on";

  struct Event {
    int frame;
    enum class Kind { KeyDown, KeyUp, Click, PointerDown, PointerMove, PointerUp, Text } kind;
    std::string arg;  // key name, object name or text
    float x = 0, y = 0;
    int pointer = 0;  // pointer events
  };
  bool LoadFile(const std::filesystem::path& file);
  void Parse(std::string_view text);
  // Queues the events of the given frame into Input.
  void Apply(int frame);
  const std::vector<Event>& events() const { return events_; }
  int errors() const { return errors_; }

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
  int errors_ = 0;
};

}  // namespace engine
