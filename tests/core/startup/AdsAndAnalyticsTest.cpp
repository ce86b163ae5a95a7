// The local rewarded-video network and the JSON-lines analytics client.
#include <fstream>

#include "StartupTestSupport.h"
#include "engine/platform/Json.h"
#include "services/ads/AdPanel.h"

namespace {

// Every network call answers through callbacks that fire during a later engine frame, so the
// helpers here pair a call with Engine::Step(), and a test that skips the step sees nothing.
class AdsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    engine::SceneManager::LoadSceneNow("Empty");
  }

  const ads::AdsConfig& Config() { return ads::AdsConfig::Shipped(); }
  // The id is looked up by name on each call, so the tests keep working when the configured id
  // changes.
  std::string Zone() { return Config().ZoneId("StartTest_A"); }

  // The success and failure callbacks are empty because the outcome is read from initialized()
  // after the step. A failed ASSERT leaves only this helper, not the test that called it.
  void InitOk() {
    ads_->Initialize(
        Config().applicationKey, [](const std::string&) {}, [](const std::string&) {});
    engine::Engine::Step();
    ASSERT_TRUE(ads_->initialized());
  }

  // A request for the zone answered with a response id.
  std::string Respond() {
    // Stays empty when the request fails, because the error callback is ignored. The callback
    // writes to this local by reference, so the answer has to arrive within the single step below.
    std::string id;
    ads_->RequestRewardedVideoAd(
        Zone(), [&](const std::string& r) { id = r; }, [](const std::string&) {});
    engine::Engine::Step();
    return id;
  }

  // Shows and records what the callbacks report, with their frames.
  struct Record {
    // The two vectors grow together: frames[i] is the frame in which events[i] was noted.
    std::vector<std::string> events;
    std::vector<int> frames;
  };
  // The returned callbacks refer to rec, so the Record must outlive the show it is used for.
  ads::ShowCallbacks Recorder(Record& rec) {
    // Each callback below takes its own copy of this lambda, since the local is gone once Recorder
    // returns; all the copies still write to the same Record.
    auto note = [&rec](std::string what) {
      rec.events.push_back(std::move(what));
      rec.frames.push_back(engine::Time::frameCount);
    };
    ads::ShowCallbacks c;
    c.onOpened = [note](const ads::AdModel& m) { note("opened " + m.responseId); };
    c.onRewarded = [note](const ads::AdModel&) { note("rewarded"); };
    c.onClosed = [note](const ads::AdModel&) { note("closed"); };
    c.onError = [note](const std::string& e) { note("error " + e); };
    return c;
  }
};

}  // namespace

TEST_F(AdsTest, ConfigurationHoldsAValidKeyAndZonesAndRejectsMalformedOnes) {
  EXPECT_TRUE(ads::AdsConfig::IsValidApplicationKey(Config().applicationKey));
  ASSERT_FALSE(Config().zones.empty());
  for (const auto& [name, id] : Config().zones)
    EXPECT_TRUE(ads::AdsConfig::IsValidZoneId(id)) << name;
  EXPECT_EQ(Config().ZoneName(Zone()), "StartTest_A");
  // A well-formed id that is not configured gives this placeholder instead of an empty name.
  EXPECT_EQ(Config().ZoneName("0123456789abcdef01234567"), "unknown zone");

  // The file receives substr(1) of this, 69 letters, so the key is exactly one short of the
  // required 70 while its characters are all acceptable.
  const std::string secretKey(70, 'q');
  const auto file = dir_ / "ads.json";
  std::ofstream(file) << R"({"applicationKey": ")" << secretKey.substr(1)
                      << R"(", "videoSeconds": 9,
      "zones": {"Good": "0123456789abcdef01234567", "Short": "0123", "Number": 5}})";
  std::string error;
  const ads::AdsConfig c = ads::AdsConfig::Load(file, &error);
  EXPECT_TRUE(c.applicationKey.empty());
  // Of the three zones only Good is kept: Short has 4 characters instead of 24, and Number is not
  // a string.
  EXPECT_EQ(c.zones.size(), 1u);
  // A rejected key or zone does not stop the remaining settings from being read.
  EXPECT_FLOAT_EQ(c.videoSeconds, 9);
  EXPECT_NE(error.find("70 lower-case letters"), std::string::npos);
  EXPECT_NE(error.find("\"Short\""), std::string::npos);
  EXPECT_EQ(error.find(secretKey.substr(1)), std::string::npos);  // reports never carry the key
}

TEST_F(AdsTest, InitialisationAnswersInALaterFrameAndChecksTheKey) {
  struct Case {
    std::string key;
    // When set, initialisation fails with this text even though the key is the configured one.
    std::optional<std::string> controlError;
    std::string expected;
  };
  // Seventy times z has the right length and letters and is still refused, so matching the format
  // is not enough to initialise.
  const Case cases[] = {
      {ads::AdsConfig::Shipped().applicationKey, std::nullopt, "ok LocalAdNetwork"},
      {std::string(70, 'z'), std::nullopt, "failed Invalid application key"},
      {"", std::nullopt, "failed Invalid application key"},
      {ads::AdsConfig::Shipped().applicationKey, "offline", "failed offline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // A fresh network for each case keeps an earlier success from leaving initialized() true. It
    // is never installed as the client, yet Engine::Step() still delivers its answers.
    ads::LocalAdNetwork network(Config());
    network.controls().initError = c.controlError;
    std::string answer;
    network.Initialize(
        c.key, [&](const std::string& n) { answer = "ok " + n; },
        [&](const std::string& e) { answer = "failed " + e; });
    EXPECT_TRUE(answer.empty());  // never inside the call
    engine::Engine::Step();
    EXPECT_EQ(answer, c.expected);
    // rfind with position 0 is a prefix test: true for "ok LocalAdNetwork", false for the texts
    // that begin with "failed".
    EXPECT_EQ(network.initialized(), c.expected.rfind("ok", 0) == 0);
  }
}

TEST_F(AdsTest, RequestsAnswerWithAResponseOrTheReason) {
  struct Case {
    const char* name;
    bool initialise;
    // An empty function leaves the controls at their defaults.
    std::function<void(ads::LocalAdNetwork&)> control;
    std::string zone;  // empty: the configured zone
    std::string expected;
  };
  // The filled case can expect response-1 because each case builds its own network, whose
  // numbering starts afresh.
  const Case cases[] = {
      {"filled", true, {}, "", "response response-1"},
      {"not initialised", false, {}, "", "error Ad network is not initialized"},
      {"no fill", true, [](ads::LocalAdNetwork& n) { n.controls().fill = false; }, "",
       "error No fill"},
      {"request error", true, [](ads::LocalAdNetwork& n) { n.controls().requestError = "timeout"; },
       "", "error timeout"},
      {"unknown zone", true, {}, "0123456789abcdef01234567", "error Unknown zone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto network = std::make_unique<ads::LocalAdNetwork>(Config());
    // The raw pointer must be taken before the move below, which hands ownership to the client
    // slot and leaves the unique_ptr null.
    ads_ = network.get();
    ads::SetClient(std::move(network));
    if (c.initialise) InitOk();
    // Applied after initialisation, so a case changes only how the request is answered.
    if (c.control) c.control(*ads_);
    std::string answer;
    ads_->RequestRewardedVideoAd(
        c.zone.empty() ? Zone() : c.zone, [&](const std::string& r) { answer = "response " + r; },
        [&](const std::string& e) { answer = "error " + e; });
    EXPECT_TRUE(answer.empty());
    engine::Engine::Step();
    EXPECT_EQ(answer, c.expected);
  }
}

TEST_F(AdsTest, WatchedAdvertOpensRewardsAtTheEndOfTheCountdownAndCloses) {
  InitOk();
  ads_->controls().videoSeconds = 2;
  const std::string id = Respond();
  Record rec;
  ads_->ShowRewardedVideoAd(id, Recorder(rec));
  EXPECT_TRUE(rec.events.empty());
  engine::Engine::Step();
  ASSERT_EQ(rec.events, (std::vector<std::string>{"opened " + id}));
  EXPECT_TRUE(ads_->panelOpen());
  auto* countdown = engine::World::Get().Find("AdPanelCountdown")->GetComponent<engine::Label>();
  EXPECT_EQ(countdown->text(), "پاداش پس از 2 ثانیه");
  engine::Time::timeScale = 0;  // the video runs in real time, whatever the game's time does
  // 130 frames are a little over the 120 that a 2 second video takes at 60 frames a second, which
  // leaves room for the reward and the close.
  engine::Engine::RunFrames(130);
  engine::Time::timeScale = 1;
  EXPECT_EQ(rec.events, (std::vector<std::string>{"opened " + id, "rewarded", "closed"}));
  // frames[1] is the reward and frames[0] the opening: 2 s at 60 frames a second is 120 frames,
  // give or take one for rounding.
  EXPECT_NEAR(rec.frames[1] - rec.frames[0], 120, 1);
  EXPECT_FALSE(ads_->panelOpen());
  EXPECT_EQ(engine::World::Get().Find("AdPanel"), nullptr);
  EXPECT_EQ(ads_->showCount(), 1);
}

TEST_F(AdsTest, ClosingEarlyGivesNoRewardAndErrorsEndTheShow) {
  InitOk();
  {
    ads_->controls().viewing = ads::LocalAdNetwork::Viewing::CloseEarly;
    Record rec;
    ads_->ShowRewardedVideoAd(Respond(), Recorder(rec));
    // Ten seconds of frames, so that a reward arriving late would be recorded too.
    engine::Engine::RunFrames(10 * 60);
    // The two events are the opening and the close, with no reward between them.
    EXPECT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events.back(), "closed");
    // The blocks share one network and its controls stay as set, so each block undoes its change
    // before the next one runs.
    ads_->controls().viewing = ads::LocalAdNetwork::Viewing::WatchToEnd;
  }
  {
    Record rec;  // the viewer presses close during the video
    ads_->ShowRewardedVideoAd(Respond(), Recorder(rec));
    engine::Engine::RunFrames(30);
    // Half a second into the video, well before the reward is due.
    engine::World::Get().Find("AdCloseButton")->GetComponent<engine::Button>()->Click();
    engine::Engine::RunFrames(10 * 60);
    EXPECT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events.back(), "closed");
  }
  {
    ads_->controls().showError = "player crashed";
    Record rec;
    ads_->ShowRewardedVideoAd(Respond(), Recorder(rec));
    engine::Engine::RunFrames(2);
    // The error stands alone: a show that fails this way reports neither an opening nor a close.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"error player crashed"}));
    EXPECT_FALSE(ads_->panelOpen());
    ads_->controls().showError.reset();
  }
  {
    Record rec;
    ads_->ShowRewardedVideoAd("response-999", Recorder(rec));
    engine::Engine::Step();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"error No advert for this response"}));
  }
}

TEST_F(AdsTest, APanelOutlivesASceneLoadAndAnswersOfAReplacedNetworkAreDropped) {
  InitOk();
  Record rec;
  ads_->ShowRewardedVideoAd(Respond(), Recorder(rec));
  engine::Engine::Step();
  engine::SceneManager::LoadSceneNow("Empty");
  // Ends the video at once instead of running out its countdown.
  ads_->FinishVideo();
  engine::Engine::Step();
  // Opened, rewarded and closed all reach the recorder, though the scene changed between the first
  // and the other two.
  EXPECT_EQ(rec.events.size(), 3u);

  std::string answer;
  ads_->RequestRewardedVideoAd(
      Zone(), [&](const std::string& r) { answer = r; }, [&](const std::string& e) { answer = e; });
  ads::SetClient(std::make_unique<ads::LocalAdNetwork>(Config()));  // the old one goes
  // The old network was destroyed with the replacement, so the pointer must not be used again.
  ads_ = nullptr;
  // This is the frame in which the old network would have answered; neither of its callbacks may
  // run.
  engine::Engine::Step();
  EXPECT_TRUE(answer.empty());
}

// ---------------------------------------------------------------------------------------------

TEST_F(StartupTest, AnalyticsAppendsAcceptedEventsAsJsonLines) {
  analytics_->NewDesignEvent("Tutorial:Step_A:Completed");  // before initialisation: dropped
  EXPECT_TRUE(analytics_->Sent().empty());
  EXPECT_TRUE(engine::Log::Contains("not initialized"));

  analytics_->Initialize();
  analytics_->NewDesignEvent("Gameplay:Time:20_Seconds");
  // 2.5 has an exact float representation, so the comparison with the parsed number further down
  // needs no tolerance.
  analytics_->NewDesignEvent("Gameplay:Difficulty:Level_1", 2.5f);
  analytics_->NewResourceEvent(analytics::ResourceFlowType::Sink, "Ticket", 1, "EnteranceFee",
                               "PlantedKick");
  // An empty id, an empty middle part, six parts and an empty first part are each refused and
  // write no line.
  for (const char* bad : {"", "a::b", "a:b:c:d:e:f", ":a"}) analytics_->NewDesignEvent(bad);
  analytics_->NewResourceEvent(analytics::ResourceFlowType::Source, "", 5, "Grind", "CoinPickup");

  auto text = engine::ReadWholeFile(dir_ / "analytics.jsonl");
  ASSERT_TRUE(text.has_value());
  std::vector<engine::Json> lines;
  size_t start = 0;
  // Every line ends with a newline, the last one included, so start finally equals the size of the
  // text and the loop ends.
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    auto line = engine::ParseJson(text->substr(start, end - start));
    ASSERT_TRUE(line.has_value());
    lines.push_back(*line);
    start = end + 1;
  }
  // The session start written by Initialize, two design events and one resource event; the refused
  // ones leave no trace.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines, analytics_->Sent());
  EXPECT_EQ(lines[0]["type"], "session_start");
  EXPECT_EQ(lines[1]["eventId"], "Gameplay:Time:20_Seconds");
  // An event sent without a value has no such member at all, rather than a zero.
  EXPECT_FALSE(lines[1].contains("value"));
  EXPECT_EQ(lines[2]["value"], 2.5);
  EXPECT_EQ(lines[3]["type"], "resource");
  EXPECT_EQ(lines[3]["flow"], "Sink");
  EXPECT_EQ(lines[3]["currency"], "Ticket");
  EXPECT_EQ(lines[3]["itemType"], "EnteranceFee");
  EXPECT_EQ(lines[3]["itemId"], "PlantedKick");
  EXPECT_EQ(lines[1]["time"].get<std::string>().back(), 'Z');

  // A later session appends to the same file.
  analytics::JsonLinesAnalytics next;
  next.Initialize();
  next.NewDesignEvent("Gameplay:RunGoal:1_Goal");
  text = engine::ReadWholeFile(dir_ / "analytics.jsonl");
  // The four lines from before, plus the second client's session start and its one event.
  EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 6);
}
