/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. Options that
 * take a value consume the following argument, and numbers must parse in full. The first bad
 * option stops the pass with an error text and no result. The word "backend" also ends it, leaving
 * the remaining words for another parser.
 */
#include "engine/runtime/CommandLine.h"

#include <charconv>

namespace engine {

namespace {
// Accepts the text only if the number uses all of it: "12" passes, while "12x", "+12", " 12" and
// empty text fail. A value too large for T fails as well.
template <class T>
bool ToNumber(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

// Nothing ties this text to the parser, so an option added or changed below needs its line here
// too.
const char* CommandLineHelp() {
  return "usage: velkara [options]\n"
         "  --headless             run without a window (no display needed)\n"
         "  --frames N             headless: run N frames (1/60 s each) and exit\n"
         "  --seed N               seed of the random source (default: time of day)\n"
         "  --data-dir DIR         folder for the save file, preferences, log and backend\n"
         "  --clock ISO-8601       fixed device clock start, e.g. 2026-12-26T09:00:00+03:30\n"
         "  --scene NAME           start in the named scene\n"
         "  --input FILE           input script of frame-numbered events (see README)\n"
         "  --offline              no network: the backend cannot be reached\n"
         "  --screenshot FILE.png  write a screenshot (software surface, no display needed)\n"
         "  --screenshot-frame N   frame of the screenshot (default: the last)\n"
         "  --verbose              echo the log to stderr\n"
         "  --help                 this text\n"
         "  backend ...            administration of the embedded game backend (backend --help)\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine c;
  c.engine.headless = false;  // the program opens a window unless told otherwise
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop's own step then goes past it. On failure it has already
    // set the error, and callers just return.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later still gives an error instead of the
      // help.
      c.help = true;
    } else if (a == "--headless") {
      c.engine.headless = true;
    } else if (a == "--offline") {
      c.engine.offline = true;
    } else if (a == "--verbose") {
      c.engine.logToStderr = true;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // 0 is accepted; negatives are refused because -1 stands for "not given".
      if (!ToNumber(v, c.frames) || c.frames < 0) {
        error = "--frames needs a whole number of frames, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ToNumber(v, c.engine.seed)) {
        error = "--seed needs a non-negative whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      // Lets the caller tell a chosen seed from the default, even when both have the same value.
      c.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return std::nullopt;
      c.engine.dataDir = v;
    } else if (a == "--clock") {
      if (!value(v)) return std::nullopt;
      auto t = DateTime::ParseIso8601(v);
      if (!t) {
        error = "--clock needs an ISO 8601 date-time such as 2026-12-26T09:00:00+03:30, not \"" + v + "\"";
        return std::nullopt;
      }
      c.engine.clock = *t;
    } else if (a == "--scene") {
      if (!value(c.scene)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(c.inputFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(c.screenshot)) return std::nullopt;
    } else if (a == "--screenshot-frame") {
      if (!value(v)) return std::nullopt;
      if (!ToNumber(v, c.screenshotFrame) || c.screenshotFrame < 0) {
        error = "--screenshot-frame needs a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "backend") {
      // The word itself is kept as the first entry. For "--offline backend --help", offline is
      // set, rest holds "backend" and "--help", and help stays false.
      c.rest.assign(args.begin() + i, args.end());
      return c;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  // Done after the loop so that a screenshot forces headless wherever it stands among the options.
  if (!c.screenshot.empty()) c.engine.headless = true;
  return c;
}

}  // namespace engine
