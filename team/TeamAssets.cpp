/*
 * Turns the squad's JSON into character and gatekeeper records and answers stat lookups on them.
 * Reading sets entry 0 of a curve and leaves the other levels at zero, so SetLevelsValues has to
 * run with the rate table before StatsAt can give useful numbers above level 0. Both readers take
 * either an object holding the list or the bare list itself, and return an empty vector for
 * anything else.
 */
#include "team/TeamAssets.h"

#include <algorithm>

#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"

using namespace engine::data;

namespace {

// Each level is worked out from entry 0 and not from the level before it, so rates do not compound
// and a second run gives the same curve. A base of 60 with a rate of 110 gives 66. Levels past the
// end of a short rate table become 0.
void Fill(StatCurve& curve, const std::vector<float>& rate) {
  for (int n = 1; n < kTeamLevels; ++n) {
    const float r = n < static_cast<int>(rate.size()) ? rate[n] : 0.0f;
    curve[n] = curve[0] / 100.0f * r;
  }
}

// Keeps a lookup inside the curve: 60 reads as level 50 and -1 as level 0.
int Clamp(int level) {
  return std::clamp(level, 0, kTeamLevels - 1);
}

void Base(const engine::Json& j, const char* key, StatCurve& curve) {
  curve = {};
  curve[0] = Float(j, key, 0);
}

}  // namespace

void TeamPlayer_Script::SetLevelsValues(const std::vector<float>& rate) {
  for (StatCurve* c : {&speed, &quickness, &shootPower, &shootPercision, &drible, &passPercision,
                       &passIntercept, &defencePower, &shootIntercept, &throwPercision})
    Fill(*c, rate);
}

// The order must stay that of TeamStat, because the squad's labels and effect groups address these
// values by index.
std::array<float, kShownStats> TeamPlayer_Script::StatsAt(int level) const {
  const int l = Clamp(level);
  return {speed[l],         quickness[l],     shootPower[l],   shootPercision[l], drible[l],
          passPercision[l], passIntercept[l], defencePower[l], shootIntercept[l]};
}

void GatekeeperStats_Script::SetLevelsValues(const std::vector<float>& rate) {
  for (StatCurve* c : {&speed, &quickness, &throwPercision, &defencePower}) Fill(*c, rate);
}

std::array<float, 4> GatekeeperStats_Script::StatsAt(int level) const {
  const int l = Clamp(level);
  return {speed[l], quickness[l], throwPercision[l], defencePower[l]};
}

std::vector<TeamPlayer_Script> ReadTeamPlayers(const engine::Json& j) {
  std::vector<TeamPlayer_Script> out;
  // An object without this key is passed on as it is and then fails the array test, which gives an
  // empty list.
  const engine::Json& list = j.contains("players") ? j.at("players") : j;
  if (!list.is_array()) return out;
  for (const engine::Json& p : list) {
    TeamPlayer_Script a;
    a.nameEN = Str(p, "nameEN", "");
    a.nameFA = Str(p, "nameFA", "");
    a.icon = Str(p, "icon", "");
    a.height = Float(p, "height", 0);
    a.post = Int(p, "post", 0);
    Base(p, "speed", a.speed);
    Base(p, "quickness", a.quickness);
    Base(p, "shootPower", a.shootPower);
    Base(p, "shootPercision", a.shootPercision);
    Base(p, "drible", a.drible);
    Base(p, "passPercision", a.passPercision);
    Base(p, "passIntercept", a.passIntercept);
    Base(p, "defencePower", a.defencePower);
    Base(p, "shootIntercept", a.shootIntercept);
    Base(p, "throwPercision", a.throwPercision);
    a.leftAdvantage = Float(p, "leftAdvantage", 0);
    a.rightAdvantage = Float(p, "rightAdvantage", 0);
    a.centerAdvantage = Float(p, "centerAdvantage", 0);
    out.push_back(a);
  }
  return out;
}

std::vector<GatekeeperStats_Script> ReadGatekeepers(const engine::Json& j) {
  std::vector<GatekeeperStats_Script> out;
  const engine::Json& list = j.contains("gatekeepers") ? j.at("gatekeepers") : j;
  if (!list.is_array()) return out;
  for (const engine::Json& p : list) {
    GatekeeperStats_Script a;
    a.nameFA = Str(p, "nameFA", "");
    a.nameEN = Str(p, "nameEN", "");
    a.icon = Str(p, "icon", "");
    a.height = Float(p, "height", 0);
    a.post = Int(p, "post", 0);
    a.leftAdvantage = Float(p, "leftAdvantage", 0);
    a.rightAdvantage = Float(p, "rightAdvantage", 0);
    a.centerAdvantage = Float(p, "centerAdvantage", 0);
    Base(p, "speed", a.speed);
    Base(p, "quickness", a.quickness);
    Base(p, "throwPercision", a.throwPercision);
    Base(p, "defencePower", a.defencePower);
    out.push_back(a);
  }
  return out;
}
