/*
 * Dresses a rival by giving its shoes a sprite and tinting its other parts from colour tables.
 * Start does the shoes, then picks the kit by the kind of run. The match kit uses one country
 * index in three tables and hands over to the default kit if a colour is missing.
 */
#include "run/RivalPlayerOutfit.h"

#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "core/RunEventsLink.h"
#include "run/Penalty_ScriptLinks.h"

using namespace engine;

namespace {

// Entry `i` of a colour table, if it has one.
const Color* ColorAt(const std::vector<Color>& table, int i) {
  // The pointer leads into the table itself, so it must not be kept across a change to that table.
  return (i >= 0 && i < static_cast<int>(table.size())) ? &table[i] : nullptr;
}

}  // namespace

void RivalPlayerOutfit::Start() {
  SetShoes();
  if (BallLinks::IsMatchRun())
    SwitchToRivalTeamColors();
  else
    SetDefaultOutfit();
}

void RivalPlayerOutfit::Paint(const std::vector<Handle<SpriteRenderer>>& parts, Color c) {
  for (auto& h : parts)
    if (SpriteRenderer* r = h.get()) r->color = c;
}

void RivalPlayerOutfit::SetShoes() {
  if (shoesSprites.empty()) return;
  // One draw serves all shoe renderers, so the pair matches.
  const std::string& pick = shoesSprites[Random::Range(0, static_cast<int>(shoesSprites.size()))];
  for (auto& h : shoes)
    if (SpriteRenderer* r = h.get()) r->sprite = pick;
}

void RivalPlayerOutfit::SwitchToRivalTeamColors() {
  const RunEventsLink* events = BallLinks::Events();
  const GameData& g = *SaveSystem::saveData;
  const int match = g.matchEventMatchID;
  // The country comes from the save record (and the cloud copy): an index outside the tables
  // falls back to the default kit rather than reading past them.
  const int country = (match >= 0 && match < static_cast<int>(g.rivalTeamsFlagID.size()))
                          ? g.rivalTeamsFlagID[match]
                          : -1;
  const Color* shirtC = events ? ColorAt(events->countriesShirtColor, country) : nullptr;
  const Color* pantsC = events ? ColorAt(events->countriesPantsColor, country) : nullptr;
  const Color* socksC = events ? ColorAt(events->countriesSocksColor, country) : nullptr;
  // The country kit is applied whole or not at all; checking before the first Paint prevents a mix
  // of two kits.
  if (!shirtC || !pantsC || !socksC) {
    Log::Warning("Rival kit: no colours for country " + std::to_string(country));
    SetDefaultOutfit();
    return;
  }
  Paint(shirt, *shirtC);
  Paint(Pants, *pantsC);
  Paint(socks, *socksC);
}

void RivalPlayerOutfit::SetDefaultOutfit() {
  const RunEventsLink* events = BallLinks::Events();
  if (!events) return;  // the template's own colours stand
  // These are indices into rivalDefaultColors in the order shirt, pants, socks: 2, 0, 1 would give
  // the shirt entry 2. An index outside the table leaves that part's colour unchanged.
  const auto& idx = events->rivalDefaultOutfitColors;
  const Color* shirtC = ColorAt(events->rivalDefaultColors, idx[0]);
  const Color* pantsC = ColorAt(events->rivalDefaultColors, idx[1]);
  const Color* socksC = ColorAt(events->rivalDefaultColors, idx[2]);
  if (shirtC) Paint(shirt, *shirtC);
  if (pantsC) Paint(Pants, *pantsC);
  if (socksC) Paint(socks, *socksC);
}
