#pragma once
// A private X server for window tests, and just enough of Xlib (loaded at run time, so the test
// program needs no X library at link time) to send a window real X events. Window ids are X ids.
#include <sys/types.h>

#include <string>

class XvfbSession {
 public:
  static std::string FindXvfb();
  // Starts Xvfb on a free display; false, with the reason, when it cannot.
  bool Start(std::string& why);
  ~XvfbSession();
  const std::string& display() const { return display_; }

  // A top-level window with this title, or 0.
  unsigned long FindWindow(const std::string& title);
  void Focus(unsigned long window);
  void Key(unsigned long window, const std::string& keysymName, bool down);  // "space", "a"
  void Button(unsigned long window, int x, int y, bool down);                 // left, window pixels
  void Close(unsigned long window);  // what a window manager's close button sends

 private:
  pid_t pid_ = -1;
  std::string display_;
  void* dpy_ = nullptr;
};
