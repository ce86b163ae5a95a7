/*
 * Lets a test drive the mailbox from published title data to the widgets, stored keys and cache
 * files it leaves behind. The fixture puts messages into the backend service, loads a scene and
 * pumps frames, while the picture server answers downloads from its own thread. A message has to
 * be published before the fetch that should find it, and the pump has to finish before results are
 * checked. The service outlives the client, so a test can restart the game offline and see what
 * was kept on disk.
 */
#pragma once

// Shared by the mailbox tests: a picture server on a local port (good pictures, a broken one, a
// huge one, one too wide and a slow one, with a count of requests per path), an embedded backend
// whose title data carries the messages, the backend connection logged in, and a scene holding
// the mailbox as the main menu builds it.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/GameScenes.h"
#include "core/GameTimer_Script.h"
#include "core/MenuSocialLink.h"
#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Png.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UiKit.h"
#include "mailbox/PlayFab_Manager_Script.h"
#include "menu/MainMenu_Script.h"
#include "menu/MenuScenes.h"
#include "services/backend/BackendService.h"
#include "services/backend/EmbeddedBackend.h"
#include "tests/support/TestEnvironment.h"

// Fills all channels with 255 and then overwrites the first byte of each four, so red 200 gives
// opaque pixels of (200, 255, 255). The result is dereferenced unchecked, so the sizes must be
// ones the encoder accepts.
inline std::string TestPng(int w, int h, uint8_t red) {
  engine::ImageRGBA img;
  img.width = w;
  img.height = h;
  // The cast comes first so that the whole product is computed as size_t rather than int.
  img.pixels.assign(static_cast<size_t>(w) * h * 4, 255);
  for (size_t i = 0; i < img.pixels.size(); i += 4) img.pixels[i] = red;
  return *engine::EncodePng(img);
}

// A tiny HTTP/1.0 server on 127.0.0.1, one connection at a time.
class PictureServer {
 public:
  // The socket listens before the constructor returns, so a request sent at once waits in the
  // queue instead of being refused.
  PictureServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port stays zero, which makes the system choose a free one; getsockname then reads it
    // back for Url.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(fd_, 16);
    routes_["/a.png"] = TestPng(8, 6, 200);
    routes_["/b.png"] = TestPng(5, 4, 20);
    std::string broken = TestPng(8, 6, 90);
    broken.resize(broken.size() / 2);  // a PNG cut in the middle
    routes_["/broken.png"] = broken;
    // 3 MiB of the letter h, meant to be turned away for its size before its content matters.
    routes_["/huge.png"] = std::string(3u << 20, 'h');
    // Only the width is excessive here: 4000 by 1 pixels make a small file, so the byte limit does
    // not hide the side limit.
    routes_["/wide.png"] = TestPng(4000, 1, 10);
    routes_["/slow.png"] = TestPng(8, 6, 1);
    // Started last, since the thread reads the routes without a lock; they must not change from
    // here on.
    thread_ = std::thread([this] { Serve(); });
  }
  ~PictureServer() { Stop(); }
  // May be called more than once: a test stops the server itself and the destructor calls this
  // again. The thread is joined before the socket closes, so it never polls a closed descriptor.
  void Stop() {
    if (stop_.exchange(true)) return;
    thread_.join();
    ::close(fd_);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Takes the lock because the server thread counts at the same time. A path never requested gives
  // 0.
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_[path];
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 20 ms timeout lets an idle loop notice the stop flag without a connection arriving.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      Handle(c);
      ::close(c);
    }
  }
  // Reads up to the blank line that ends the headers. A client that closes earlier gets no answer
  // and is not counted.
  void Handle(int c) {
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<size_t>(n));
    }
    // In "GET /a.png HTTP/1.1" the first space is at 3, so the path starts at 4 and runs 6
    // characters to the space at 10.
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    {
      // Counted before the answer goes out, so a finished download is already in the count. The
      // lock ends with this block and is not held through the slow wait.
      std::lock_guard<std::mutex> lock(mutex_);
      ++hits_[path];
    }
    // Up to 100 waits of 10 ms make about a second, well past the 300 ms timeout that the
    // bad-picture test sets; stopping the server cuts the wait short.
    if (path == "/slow.png")
      for (int i = 0; i < 100 && !stop_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto it = routes_.find(path);
    std::string out = it == routes_.end() ? "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n"
                                          : "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\n"
                                            "Content-Length: " +
                                                std::to_string(it->second.size()) + "\r\n\r\n" +
                                                it->second;
    ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::map<std::string, std::string> routes_;
  // Guards the hit counts only.
  std::mutex mutex_;
  std::map<std::string, int> hits_;
};

class MailboxTest : public test_support::FreshEngineTest {
 protected:
  // The device clock shows 13:30 at an offset of 210 minutes, which is 10:00 UTC, the same moment
  // the service starts at.
  MailboxTest()
      : FreshEngineTest({.area = "mail",
                         .seed = 3,
                         .clock = engine::DateTime::FromParts(2026, 12, 23, 13, 30, 0, 0,
                                                              engine::DateTimeKind::Local, 210)}) {}

  void SetUp() override {
    FreshEngineTest::SetUp();
    service = std::make_shared<backend::BackendService>(backend::BackendOptions{
        ":memory:", backend::DefaultSeedFolder(),
        engine::DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, engine::DateTimeKind::Utc)});
    // The shipped title data carries two welcome messages; each test publishes its own.
    for (const char* x : {"A", "B"})
      for (const char* k : {"MessageTitle_", "MessageText_", "MessageLink_", "MessageImage_"})
        (void)service->RemoveTitleData(std::string(k) + x);
    InstallClient();
    test_support::FirstRunRecords();
    SaveSystem::SaveTheGame();
    // Drops the lines logged during setup, so that LogHas finds only what the test itself caused.
    engine::Log::ClearCaptured();
  }

  // The base class goes first, while the client still exists; the service is released after the
  // client that uses it.
  void TearDown() override {
    FreshEngineTest::TearDown();
    client.reset();
    service.reset();
  }

  void InstallClient() {
    client = std::make_unique<backend::EmbeddedBackend>(service);
    backend::EmbeddedBackend::Install(client.get());
    RegisterGameScenes();
    engine::SceneManager::Register("MailTestStart", [] {
      GameTimer_Script::CreateObject();
      PlayFab_Login_Script::CreateObject();
    });
    engine::SceneManager::Register("MailTestMenu", [] {
      engine::GameObject* hub = engine::ui::MakeCanvas("Hub", 0);
      engine::GameObject* alert = engine::ui::MakePanel("MailButtonAlert", hub, {}, {22, 22},
                                                        "MailButtonAlert");
      MenuSocialParts::addMailbox(engine::ui::MakeCanvas("Screens", 10), alert);
    });
  }

  // The connection as the start scene leaves it, logged in; then the menu with the mailbox.
  void LogInAndOpenMenu() {
    engine::SceneManager::LoadSceneNow("MailTestStart");
    engine::Engine::RunFrames(62);
    Pump();
    ASSERT_TRUE(client->IsClientLoggedIn());
    // Writes the records after login to disk, where RestartOffline later loads them from.
    SaveSystem::SaveTheGame();
    OpenMenu();
  }
  void OpenMenu() {
    engine::SceneManager::LoadScene("MailTestMenu");
    engine::Engine::RunFrames(2);
  }

  // A new process on the same data folder, without the backend, then the menu.
  void RestartOffline() {
    // Uninstalled before it is destroyed, so the installed pointer never refers to a dead client.
    // Pump accepts the null client from then on.
    backend::EmbeddedBackend::Install(nullptr);
    client.reset();
    Relaunch(4);
    // Clears the records in memory before loading, so whatever the test sees afterwards came from
    // the data folder.
    test_support::ResetRecords();
    SaveSystem::LoadTheGame();
    RegisterGameScenes();
    engine::SceneManager::Register("MailTestMenu", [] {
      engine::GameObject* hub = engine::ui::MakeCanvas("Hub", 0);
      engine::GameObject* alert = engine::ui::MakePanel("MailButtonAlert", hub, {}, {22, 22},
                                                        "MailButtonAlert");
      MenuSocialParts::addMailbox(engine::ui::MakeCanvas("Screens", 10), alert);
    });
    OpenMenu();
  }

  // Null when the current scene has no mailbox; Pump then waits for the backend alone.
  static PlayFab_Manager_Script* Mailbox() {
    return engine::World::Get().FindObjectOfType<PlayFab_Manager_Script>(true);
  }

  // Frames until the backend and the downloads are quiet (real time passes for the downloads).
  void Pump(int limitMs = 6000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
      engine::Engine::RunFrames(1);
      PlayFab_Manager_Script* m = Mailbox();
      const bool quiet =
          (!client || client->PendingCount() == 0) && (!m || m->downloadsInFlight() == 0);
      if (quiet) {
        // One more frame, then a second look: handling the last reply may start another request or
        // a picture download.
        engine::Engine::RunFrames(1);
        if ((!client || client->PendingCount() == 0) && (!m || m->downloadsInFlight() == 0)) return;
      }
      // Gives the server thread and the downloads real time, which running frames alone would not.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Records a failure but does not end the test, so the checks after a timed-out Pump still run.
    ADD_FAILURE() << "the mailbox is still busy";
  }

  // The news message in slot A (its picture from `server`), the start scene run so it arrives,
  // then the real main menu with the mailbox opened from it. Null (with a failure) when the menu
  // or the mailbox is missing.
  PlayFab_Manager_Script* OpenNewsFromTheMenu(PictureServer& server) {
    SetMessage('A', "خبر تازه", "به ولکارا خوش آمدی. هر روز در رقابت گلزنی شرکت کن.",
               "https://example.org", server.Url("/a.png"));
    SaveSystem::saveData->tutorialPassed = true;
    SaveSystem::SaveTheGame();
    engine::SceneManager::LoadSceneNow("MailTestStart");
    engine::Engine::RunFrames(62);
    Pump();
    // The start scene's replies have changed the records; they are saved before the menu loads.
    SaveSystem::SaveTheGame();
    engine::SceneManager::LoadScene(kMainMenuSceneName);
    engine::Engine::RunFrames(60);
    auto* menu = engine::World::Get().FindObjectOfType<MainMenu_Script>();
    if (!menu) {
      ADD_FAILURE() << "no main menu";
      return nullptr;
    }
    menu->OpenMailbox();
    Pump();
    PlayFab_Manager_Script* m = Mailbox();
    if (!m) ADD_FAILURE() << "no mailbox";
    return m;
  }

  // The assertions leave only this helper when they fail; the calling test goes on.
  void SetMessage(char slot, const std::string& title, const std::string& text,
                  const std::string& link, const std::string& image) {
    const std::string x(1, slot);
    ASSERT_TRUE(service->SetTitleData("MessageTitle_" + x, title).Ok());
    ASSERT_TRUE(service->SetTitleData("MessageText_" + x, text).Ok());
    ASSERT_TRUE(service->SetTitleData("MessageLink_" + x, link).Ok());
    ASSERT_TRUE(service->SetTitleData("MessageImage_" + x, image).Ok());
  }

  // Looks at the object's own flag, not at its parents', and takes an empty handle as inactive.
  static bool Active(const engine::Handle<engine::GameObject>& h) {
    return h.get() && h->activeSelf();
  }
  // Searches every line since the last ClearCaptured, so clear the log first when an earlier step
  // may have written the same text.
  static bool LogHas(const std::string& text) {
    for (const auto& line : engine::Log::Captured())
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Must give the same name as MailKeysFor: 'A' becomes cachedImage_A.png in the test's data
  // folder.
  std::filesystem::path CacheFile(char slot) const {
    return folder() / (std::string("cachedImage_") + slot + ".png");
  }

  std::shared_ptr<backend::BackendService> service;
  std::unique_ptr<backend::EmbeddedBackend> client;
};
