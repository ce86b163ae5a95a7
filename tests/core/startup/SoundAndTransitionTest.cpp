// The sound player and the scene transition.
#include <set>

#include "StartupTestSupport.h"
#include "core/AudioManager_Script.h"
#include "core/SceneTransition_Script.h"
#include "engine/tween/Tween.h"

namespace {

using engine::SoundEvent;

// The tests here read the engine's record of sound events rather than listening to anything, so
// each one is a list of calls followed by the events they must have left.
class SoundPlayerTest : public StartupTest {
 protected:
  // A player with its own table, made inside a build so the table is set before it wakes.
  AudioManager_Script* MakePlayer(std::vector<Sound> table) {
    engine::World::Get().BeginBuild();
    auto* go = engine::GameObject::Create("AudioManager");
    auto* player = go->AddComponent<AudioManager_Script>();
    player->sounds = std::move(table);
    engine::World::Get().EndBuild();
    // Drops whatever was recorded up to here, so a test's first event comes from its own first
    // call.
    engine::Audio::ClearRecorded();
    return player;
  }
  // Returned by value, so a list a test has taken does not grow when more sounds are played.
  static std::vector<SoundEvent> Events() { return engine::Audio::Recorded(); }
};

// Sets only the name and the clip; every other field keeps the default of Sound.
Sound Entry(std::string name, std::string clip) {
  Sound s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  return s;
}

}  // namespace

// The check runs one way: each name listed must be in the table, but the table may hold more.
TEST_F(SoundPlayerTest, TheShippedTableHoldsEveryNamedSound) {
  const std::vector<std::string> names = {
      "Anthemora",   "BallKick01", "Boink1",    "Break1",       "Button1",  "Button2",
      "CanHit2",     "Cheering1",  "Cheering2", "Cheering3",    "Click1",   "Coin1",
      "CoinCounter", "DaDaaaa",    "Ding1",     "DoublePop",    "Error1",   "Fail2",
      "FlamePilot",  "Gem1",       "Heal2",     "LongWhistle",  "Music1",   "OhNo1",
      "Ouch1",       "Pickup1",    "Pop1",      "Powerup1",     "Shoot3",   "ShortWhistle",
      "Sizzle",      "Slide1",     "SnowSfx",   "SpeedBooster", "Swoosh1",  "Swoosh2",
      "Swoosh4",     "Token1",     "Upgrade1",  "Upgrade2",     "Victory1", "Victory3",
      "Victory4"};
  const auto table = AudioManager_Script::LoadSoundTable(engine::Engine::DataPath("sounds.json"));
  std::set<std::string> inTable;
  for (const Sound& s : table) {
    // The second member of insert's result is false for a name already seen. A repeated name would
    // be a dead entry, as Play takes the first match.
    EXPECT_TRUE(inTable.insert(s.name).second) << "twice: " << s.name;
    EXPECT_TRUE(engine::Audio::Has(s.clip)) << s.clip;
  }
  for (const std::string& n : names) EXPECT_EQ(inTable.count(n), 1u) << n;
  // Of the whole table only these two are checked for looping. That both exist is already settled
  // by the loop above.
  for (const Sound& s : table)
    if (s.name == "Music1" || s.name == "Anthemora") {
      EXPECT_TRUE(s.loop) << s.name;
    }
}

// Six calls leave three events: the two plays of Coin1 and its stop. The wrong case and the
// unknown name, for Play and Stop alike, leave none.
TEST_F(SoundPlayerTest, PlayUsesTheFirstExactMatchAndRestartsWithTheNewSettings) {
  auto* player =
      MakePlayer({Entry("Coin1", "Coin1"), Entry("Coin1", "Gem1"), Entry("Pop1", "Pop1")});
  player->Play("Coin1", 1.2f, 0.5f);
  player->Play("coin1", 1, 1);  // not an exact match
  player->Play("Missing", 1, 1);
  player->Play("Coin1", 0.8f, 0.25f);
  player->Stop("Coin1");
  player->Stop("Missing");
  const auto events = Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "Coin1");
  EXPECT_FLOAT_EQ(events[0].pitch, 1.2f);
  EXPECT_FLOAT_EQ(events[0].volume, 0.5f);
  // The second play follows the first directly, with no Stop event recorded between them.
  EXPECT_EQ(events[1].kind, SoundEvent::Kind::Play);
  EXPECT_FLOAT_EQ(events[1].pitch, 0.8f);
  EXPECT_FLOAT_EQ(events[1].volume, 0.25f);
  EXPECT_EQ(events[2].kind, SoundEvent::Kind::Stop);
  EXPECT_EQ(events[2].name, "Coin1");
  EXPECT_EQ(engine::Audio::PlayCount("Gem1"), 0);  // the second entry of the name is never used
}

TEST_F(SoundPlayerTest, PlayBSetsPitchAtOnceAndPlaysAfterTheDelayInGameTime) {
  auto* player = MakePlayer({Entry("Pop1", "Pop1")});
  auto* caller = engine::GameObject::Create("Caller")->AddComponent<engine::Component>();
  engine::Engine::Step();
  // Read between frames, so the next Step is frame start + 1.
  const int start = engine::Time::frameCount;
  caller->StartCoroutine(player->PlayB("Pop1", 1.3f, 0.7f, 0));
  EXPECT_FLOAT_EQ(player->Find("Pop1")->source->pitch, 1.3f);
  EXPECT_FLOAT_EQ(player->Find("Pop1")->source->volume, 0.7f);
  EXPECT_TRUE(Events().empty());
  engine::Engine::Step();
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].frame, start + 1);  // a delay of 0 plays on the next frame

  engine::Audio::ClearRecorded();
  engine::Time::timeScale = 0.5f;
  caller->StartCoroutine(player->PlayB("Pop1", 1, 1, 0.5f));
  // Each frame adds 1/60 s x 0.5 = 1/120 s of game time, so 59 frames make 59/120 s, just short of
  // the delay.
  engine::Engine::RunFrames(59);
  EXPECT_TRUE(Events().empty());
  engine::Engine::Step();  // 0.5 s of game time at half speed is 60 frames
  EXPECT_EQ(Events().size(), 1u);
  // The time scale belongs to the engine, not to this player, so it is put back before the next
  // coroutine is timed.
  engine::Time::timeScale = 1;

  // An unknown name ends quietly: the one event still counted is that of the half-speed play.
  caller->StartCoroutine(player->PlayB("Missing", 1, 1, 0));
  engine::Engine::RunFrames(3);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(SoundPlayerTest, ALaterCopyDestroysItselfAndTheFirstSurvivesSceneLoads) {
  auto* first = MakePlayer({Entry("Pop1", "Pop1")});
  engine::SceneManager::LoadSceneNow("Empty");
  engine::World::Get().BeginBuild();
  // The copy gives the same name another clip, so the clip that is heard at the end tells whose
  // table answered.
  engine::GameObject::Create("AudioManager")->AddComponent<AudioManager_Script>()->sounds = {
      Entry("Pop1", "Gem1")};
  engine::World::Get().EndBuild();
  // The copies are counted only after a frame has run, which gives the later one time to go.
  engine::Engine::Step();
  EXPECT_EQ(AudioManager_Script::instance, first);
  EXPECT_EQ(engine::World::Get().FindObjectsOfType<AudioManager_Script>().size(), 1u);
  AudioManager_Script::instance->Play("Pop1", 1, 1);
  EXPECT_EQ(engine::Audio::PlayCount("Pop1"), 1);  // the first copy's table is the one in use
}

// ---------------------------------------------------------------------------------------------

namespace {

// Builds a transition on a canvas of its own in the empty scene, with settings short enough to
// count frames by. The pointer does not own the transition.
class TransitionTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    engine::SceneManager::LoadSceneNow("Empty");
    engine::World::Get().BeginBuild();
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    transition = SceneTransition_Script::Create(canvas);
    transition->colorSpeed = 6;  // 10 frames from clear to full
    // 0.1 s is 6 frames, so the ten-frame fade is over while later pieces are still waiting.
    transition->delay = 0.1f;
    engine::World::Get().EndBuild();
  }
  engine::Image& Background() { return *transition->background.get(); }
  engine::Vec3 PieceScale(size_t i) {
    return transition->ballPieces[i].get()->transform().localScale;
  }
  SceneTransition_Script* transition = nullptr;
};

}  // namespace

TEST_F(TransitionTest, TransitionInFadesTheBackgroundInAndPopsThePiecesInOrder) {
  // Taken before the call, which sets the alpha to 0 and keeps the full colour in tempColor.
  const engine::Color colour = Background().color;
  transition->TransitionTestButton();
  EXPECT_EQ(transition->tempColor, colour);
  EXPECT_EQ(Background().color.a, 0);
  EXPECT_EQ(PieceScale(0), engine::Vec3::zero());
  int frames = 0;
  // The limit of 100 ends the loop if the fade never completes; the count below then fails instead
  // of the test hanging.
  while (transition->backgroundOpacity() < 1 && frames < 100) {
    engine::Engine::Step();
    ++frames;
  }
  // Started between frames: the one-frame wait ends in the next frame, which adds the first
  // 1/60 s x 6.
  EXPECT_EQ(frames, 10);
  EXPECT_FLOAT_EQ(Background().color.a, 1);
  EXPECT_EQ(Background().color.r, colour.r);
  // The pieces are staggered by `delay`: the first has grown before the last starts.
  EXPECT_GT(PieceScale(0).x, 0.0f);
  EXPECT_EQ(PieceScale(transition->ballPieces.size() - 1), engine::Vec3::zero());
  engine::Engine::RunFrames(120);
  for (size_t i = 0; i < transition->ballPieces.size(); ++i)
    EXPECT_FLOAT_EQ(PieceScale(i).x, 1.0f) << i;
  EXPECT_EQ(transition->glow.get()->transform().localPosition, transition->movePoints[1]);
}

// tempColor is filled by a transition in. Without one the fade paints black, whatever colour the
// background had when it was called.
TEST_F(TransitionTest, TransitionOutBeforeAnyTransitionInFadesBlack) {
  Background().color = {0.2f, 0.6f, 0.3f, 0};
  // No sweeps, so the shrink is not held back by the 2 s each of them takes.
  transition->glowRepeat = 0;
  transition->TransitionOutTestButton();
  EXPECT_EQ(Background().color, engine::Color(0.2f, 0.6f, 0.3f, 1));
  engine::Engine::Step();
  EXPECT_EQ(PieceScale(0), engine::Vec3::one());  // set, and with no sweep the shrink begins
  // The call itself only made the background's own colour opaque; it is by this second frame that
  // the fade has painted over it.
  engine::Engine::Step();
  const engine::Color painted = Background().color;
  EXPECT_EQ(painted.r, 0);
  EXPECT_EQ(painted.g, 0);
  EXPECT_EQ(painted.b, 0);
  EXPECT_LT(painted.a, 1);
  engine::Engine::RunFrames(120);
  EXPECT_LE(transition->backgroundOpacity(), 0);
  for (size_t i = 0; i < transition->ballPieces.size(); ++i)
    EXPECT_EQ(PieceScale(i), engine::Vec3::zero()) << i;
}

TEST_F(TransitionTest, TransitionOutSweepsTheGlowBeforeShrinkingTheLastPieceFirst) {
  transition->TransitionTestButton();
  engine::Engine::RunFrames(120);
  // Two sweeps take 240 frames. After those 240 all is still whole, and two frames later the last
  // piece is shrinking while the first has not begun.
  transition->glowRepeat = 2;
  transition->TransitionOutTestButton();
  engine::Engine::RunFrames(1 + 2 * 120 - 1);  // the sweeps take 2 s each
  EXPECT_EQ(PieceScale(0), engine::Vec3::one());
  EXPECT_EQ(transition->backgroundOpacity(), 1);
  engine::Engine::RunFrames(2);
  const size_t last = transition->ballPieces.size() - 1;
  EXPECT_LT(PieceScale(last).x, 1.0f);
  EXPECT_EQ(PieceScale(0), engine::Vec3::one());
  engine::Engine::RunFrames(120);
  EXPECT_EQ(PieceScale(0), engine::Vec3::zero());
  EXPECT_EQ(Background().color, engine::Color(transition->tempColor.r, transition->tempColor.g,
                                              transition->tempColor.b, 0));
}

TEST_F(TransitionTest, LoadingPulseRunsEveryTwoSecondsAndBringsThePiecesBack) {
  // Starts over, because loadingState and pulsingPieces have to be set inside the build, before
  // the transition wakes, and the one from SetUp has already done so.
  engine::SceneManager::LoadSceneNow("Empty");
  engine::World::Get().BeginBuild();
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  transition = SceneTransition_Script::Create(canvas);
  transition->loadingState = true;
  transition->pulsingPieces = true;
  for (auto& p : transition->ballPieces) p.get()->transform().localScale = engine::Vec3::one();
  engine::World::Get().EndBuild();

  engine::Engine::RunFrames(120);
  EXPECT_EQ(PieceScale(0), engine::Vec3::one());
  engine::Engine::RunFrames(10);  // the pulse began at 2 s
  EXPECT_GT(PieceScale(0).x, 1.0f);
  // This makes 230 frames in all, so the first pulse has ended and the next, due at 240, has not
  // begun.
  engine::Engine::RunFrames(100);
  for (size_t i = 0; i < transition->ballPieces.size(); ++i)
    EXPECT_FLOAT_EQ(PieceScale(i).x, 1.0f) << i;
  // The repeating call is still scheduled after a pulse has run.
  EXPECT_TRUE(transition->IsInvoking("Loading"));
}
