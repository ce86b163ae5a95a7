#pragma once
// What the window shows in place of a scene that did not start because a data file it reads is
// damaged: a plain screen for the developer, a Persian line and the sentence that names the file
// and the field. Filled into SceneManager::buildFailed by the program.
#include <string>

void BuildDataErrorScreen(const std::string& scene, const std::string& sentence);
