#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

struct CommandLine {
  EngineOptions engine;
  bool seedGiven = false;
  int frames = -1;  // headless: frames to run (-1: the demo length)
  std::string scene;
  std::string inputFile;
  std::string screenshot;
  int screenshotFrame = -1;
  bool help = false;
  std::vector<std::string> rest;  // after a subcommand word (e.g. "backend ...")
};

// Parses the options of the velkara program. On a bad option returns nullopt and sets `error`
// to one clear sentence.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* CommandLineHelp();

}  // namespace engine
