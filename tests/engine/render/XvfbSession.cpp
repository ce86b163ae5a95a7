// Kept apart from the engine's headers: Xlib's macros (None, Status, KeyCode...) clash with them.
#include "XvfbSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {
// Function pointers that Start fills from the loaded library. They are null until then, so the
// methods that send events or look up windows may run only after Start has returned true.
struct XlibCalls {
  Display* (*openDisplay)(const char*) = nullptr;
  int (*closeDisplay)(Display*) = nullptr;
  Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*flush)(Display*) = nullptr;
  KeyCode (*keysymToKeycode)(Display*, KeySym) = nullptr;
  KeySym (*stringToKeysym)(const char*) = nullptr;
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  int (*setInputFocus)(Display*, Window, int, Time) = nullptr;
  int (*warpPointer)(Display*, Window, Window, int, int, unsigned, unsigned, int, int) = nullptr;
  Status (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
  Status (*fetchName)(Display*, Window, char**) = nullptr;
  int (*free)(void*) = nullptr;
  XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
  Window (*rootWindow)(Display*) = nullptr;
};
XlibCalls x;
// The session keeps its connection as void* so that its header needs no Xlib types; each call
// casts it back here.
Display* D(void* p) { return static_cast<Display*>(p); }
}  // namespace

std::string XvfbSession::FindXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The <= lets an empty last entry be tried too. With "/usr/bin:/bin" the first pass ends at 8,
  // the second runs from 9 to 13, and start = 14 stops the loop.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path p = std::filesystem::path(dirs.substr(start, end - start)) / "Xvfb";
    if (access(p.c_str(), X_OK) == 0) return p.string();
    start = end + 1;
  }
  return {};
}

bool XvfbSession::Start(std::string& why) {
  const std::string xvfb = FindXvfb();
  if (xvfb.empty()) {
    why = "Xvfb is not installed (WITH_XVFB=1 scripts/install-deps)";
    return false;
  }
  void* lib = dlopen("libX11.so.6", RTLD_NOW);
  if (!lib) {
    why = "libX11.so.6 is missing";
    return false;
  }
  // Casts each symbol to the pointer type declared in XlibCalls. Nothing checks the two against
  // each other, so a signature there must match Xlib's own.
  auto sym = [&](auto& f, const char* name) { f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(lib, name)); };
  sym(x.openDisplay, "XOpenDisplay");
  sym(x.closeDisplay, "XCloseDisplay");
  sym(x.sendEvent, "XSendEvent");
  sym(x.flush, "XFlush");
  sym(x.keysymToKeycode, "XKeysymToKeycode");
  sym(x.stringToKeysym, "XStringToKeysym");
  sym(x.internAtom, "XInternAtom");
  sym(x.setInputFocus, "XSetInputFocus");
  sym(x.warpPointer, "XWarpPointer");
  sym(x.queryTree, "XQueryTree");
  sym(x.fetchName, "XFetchName");
  sym(x.free, "XFree");
  sym(x.setErrorHandler, "XSetErrorHandler");
  sym(x.rootWindow, "XDefaultRootWindow");
  int fds[2];
  if (pipe(fds) != 0) {
    why = "no pipe";
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // Puts the pipe's write end at descriptor 3, the number passed to -displayfd. Xvfb picks a
    // free display itself and writes its number and a newline there once it is ready, so no
    // polling is needed.
    dup2(fds[1], 3);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(xvfb.c_str(), "Xvfb", "-displayfd", "3", "-screen", "0", "1600x900x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the test program, and the closing pipe tells the parent that no number will come.
    _exit(127);
  }
  // The parent must drop its own write end, or the read below would wait forever after a child
  // that died without writing.
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  // Also covers a failed fork: pid_ is then -1, the read meets end of file at once, and the
  // destructor has no process to stop.
  if (number.empty()) {
    why = "Xvfb did not start";
    return false;
  }
  display_ = ":" + number;
  dpy_ = x.openDisplay(display_.c_str());
  if (!dpy_) {
    why = "cannot connect to " + display_;
    return false;
  }
  // Xlib's default handler ends the program on a protocol error. This one replaces it for the
  // whole process.
  x.setErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window not yet mapped is no failure
  return true;
}

XvfbSession::~XvfbSession() {
  // The connection closes before the server is stopped, because Xlib treats a lost server as
  // fatal. waitpid then reaps the child so that no zombie stays.
  if (dpy_) x.closeDisplay(D(dpy_));
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void XvfbSession::Key(unsigned long w, const std::string& keyName, bool down) {
  XEvent e{};
  e.xkey.type = down ? KeyPress : KeyRelease;
  e.xkey.display = D(dpy_);
  e.xkey.window = w;
  e.xkey.root = x.rootWindow(D(dpy_));
  e.xkey.time = CurrentTime;
  e.xkey.same_screen = True;
  // The name goes to a keysym and then to this server's keycode. The state field stays 0, so no
  // modifier such as Shift is reported.
  e.xkey.keycode = x.keysymToKeycode(D(dpy_), x.stringToKeysym(keyName.c_str()));
  x.sendEvent(D(dpy_), w, True, down ? KeyPressMask : KeyReleaseMask, &e);
  x.flush(D(dpy_));
}

void XvfbSession::Button(unsigned long w, int px, int py, bool down) {
  // Moves the real pointer as well, so a window that asks the server for the position gets the
  // same answer as from the events below.
  x.warpPointer(D(dpy_), 0, w, 0, 0, 0, 0, px, py);
  XEvent m{};
  m.xmotion.type = MotionNotify;
  m.xmotion.display = D(dpy_);
  m.xmotion.window = w;
  m.xmotion.root = x.rootWindow(D(dpy_));
  m.xmotion.x = px;
  m.xmotion.y = py;
  m.xmotion.same_screen = True;
  // X reports the buttons held just before an event: none for a press, button 1 for a release.
  m.xmotion.state = down ? 0 : Button1Mask;
  x.sendEvent(D(dpy_), w, True, PointerMotionMask, &m);
  XEvent e{};
  e.xbutton.type = down ? ButtonPress : ButtonRelease;
  e.xbutton.display = D(dpy_);
  e.xbutton.window = w;
  e.xbutton.root = x.rootWindow(D(dpy_));
  e.xbutton.x = px;
  e.xbutton.y = py;
  e.xbutton.button = Button1;
  e.xbutton.state = down ? 0 : Button1Mask;
  e.xbutton.same_screen = True;
  x.sendEvent(D(dpy_), w, True, down ? ButtonPressMask : ButtonReleaseMask, &e);
  x.flush(D(dpy_));
}

void XvfbSession::Focus(unsigned long w) {
  x.setInputFocus(D(dpy_), w, RevertToParent, CurrentTime);
  x.flush(D(dpy_));
}

void XvfbSession::Close(unsigned long w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = x.internAtom(D(dpy_), "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(x.internAtom(D(dpy_), "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window, which then
  // decides itself whether to close.
  x.sendEvent(D(dpy_), w, False, NoEventMask, &e);
  x.flush(D(dpy_));
}

unsigned long XvfbSession::FindWindow(const std::string& title) {
  Window root = x.rootWindow(D(dpy_)), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!x.queryTree(D(dpy_), root, &root, &parent, &children, &count)) return 0;
  // Looks at the root's direct children only and stops at the first exact title. Each name and the
  // child list are allocated by Xlib and go back through its own free.
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (x.fetchName(D(dpy_), children[i], &name) && name) {
      if (title == name) found = children[i];
      x.free(name);
    }
  }
  if (children) x.free(children);
  return found;
}
