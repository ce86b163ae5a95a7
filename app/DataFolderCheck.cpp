/*
 * Loads each JSON file of the data folder once, then reads the tables kept for the whole run, with
 * faults reported through engine::data::Fail instead of returned, so main opens its FaultScope
 * before both calls.
 */
#include "app/DataFolderCheck.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "core/ChangeOutfit_Script.h"
#include "core/MatchEventData.h"
#include "core/ProfilePic_Script.h"
#include "core/SaveNotice.h"
#include "core/StartupConfig.h"
#include "engine/scene/DataValues.h"
#include "engine/ui/UiKit.h"
#include "menu/MainMenuConfig.h"
#include "services/ads/AdsConfig.h"

void CheckDataFolder(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  // Error codes replace exceptions here: a root that cannot be opened ends the loop at once and is
  // reported below.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  if (ec) engine::data::Fail({root.string(), {}, "cannot be listed (" + ec.message() + ")"});
  // Directory order is unspecified; sorting keeps the first fault, the one main prints, the same
  // between runs.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const auto doc = engine::data::LoadFile(file);
    if (doc)
      for (auto it = doc->begin(); it != doc->end(); ++it)
        if (engine::ui::Screen::IsElementList(it.key())) engine::ui::Screen::Check(*it);
    engine::data::Forget(file.string());
  }
}

void ReadShippedValues() {
  (void)StartupConfig::Shipped();
  (void)MainMenuConfig::Shipped();
  (void)ads::AdsConfig::Shipped();
  (void)ProfilePicArt::Shipped();
  (void)outfit::PartSprites::Shipped();
  (void)MatchEventData::Shipped();
  save_notice::ReadData();
}
