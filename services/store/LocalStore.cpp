/*
 * Answers purchases inside the process: the outcome is picked when a purchase is requested, and
 * the answer follows some frames later on the main thread. A confirmed purchase is written to disk
 * first, then told to the answer callback, then to the receiver, and it stays pending until
 * Acknowledge or Refuse removes its token. The lists live in a shared State; posted work holds
 * only a weak reference to it, so answers still on their way are dropped when the store is
 * destroyed. Methods that use the lists call Load first, which reads the file once. Client picks
 * between an installed store and a default one.
 */
#include "services/store/LocalStore.h"

#include "services/store/StoreFile.h"

#include <algorithm>

#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/SecureRandom.h"

namespace store {

namespace {

// The cap for acknowledged and refused tokens alike: the 501st entry pushes out the oldest, for
// which WasAcknowledged or WasRefused then answers false.
constexpr size_t kAcknowledgedKept = 500;
constexpr size_t kMaxFileBytes = size_t{4} << 20;
// Indexed by Product's numeric value, so the order must follow the enum. The store file holds
// these ids too: after renaming one, a saved pending purchase with the old id no longer reads.
const char* const kIds[kProductCount] = {"gem_pack_0", "gem_pack_1", "gem_pack_2",
                                         "ad_token_pack", "vip_ticket"};

// Runs `work` after `frames` frames on the main thread.
void AfterFrames(int frames, std::function<void()> work) {
  // With frames = 3 this posts three times in a row, the last post carrying `work` itself. A count
  // of 1 or less still posts once instead of calling `work` directly.
  if (frames <= 1) {
    engine::MainThread::Post(std::move(work));
    return;
  }
  engine::MainThread::Post(
      [frames, work = std::move(work)]() mutable { AfterFrames(frames - 1, std::move(work)); });
}

}  // namespace

const char* ProductId(Product p) {
  const int i = static_cast<int>(p);
  return i >= 0 && i < kProductCount ? kIds[i] : "";
}

std::optional<Product> ProductFromId(std::string_view id) {
  for (int i = 0; i < kProductCount; ++i)
    if (id == kIds[i]) return static_cast<Product>(i);
  return std::nullopt;
}

struct LocalStore::State {
  std::filesystem::path file;
  bool loaded = false;
  // The last number used: Purchase increments it before building a token, so an empty store starts
  // with "LS-1-".
  long serial = 0;
  std::vector<PurchaseResult> pending;
  std::vector<std::string> acknowledged;
  std::vector<std::string> refused;  // finished as not delivered (refunded), this process only
  Receiver receiver;
  Controls controls;
  int purchases = 0;

  // The file is outside input: a damaged one is set aside with its bytes kept, reported once,
  // and replaced at once by what could be read of it (every well-formed pending purchase), so
  // a purchase already paid is still delivered.
  void Load() {
    if (loaded) return;
    // Set before the read, so a missing or unreadable file is not tried again; a second read would
    // overwrite purchases confirmed since the first.
    loaded = true;
    engine::ReadStatus status{};
    std::string readError;
    auto text = engine::ReadWholeFile(file, kMaxFileBytes, &status, &readError);
    if (status == engine::ReadStatus::Missing) return;
    StoreFileContents contents;
    if (text) {
      contents = ReadStoreFile(*text);
    } else {
      contents.damaged = true;
      contents.why = status == engine::ReadStatus::TooLarge ? "it is too large" : readError;
    }
    serial = contents.serial;
    pending = std::move(contents.pending);
    acknowledged = std::move(contents.acknowledged);
    if (!contents.damaged) return;
    const auto aside = engine::SetFileAside(file);
    engine::Log::Report("Store: " + file.filename().string() + " is damaged (" + contents.why +
                        "); " + (aside ? "set aside as " + aside->filename().string()
                                       : std::string("it could not be set aside")) +
                        ", " + std::to_string(pending.size()) + " pending purchase(s) kept");
    // Only after the old file was moved away: otherwise this write would replace the one copy of
    // the damaged bytes.
    if (aside) Write();
  }

  bool Write() {
    std::string error;
    if (!engine::WriteFileAtomic(file, WriteStoreFile({serial, pending, acknowledged, false, {}}),
                                 &error)) {
      engine::Log::Error("Store: the purchase list could not be written: " + error);
      return false;
    }
    return true;
  }

  bool IsPending(const std::string& token) const {
    return std::any_of(pending.begin(), pending.end(),
                       [&](const PurchaseResult& p) { return p.token == token; });
  }
};

LocalStore::LocalStore(std::filesystem::path file) : state_(std::make_shared<State>()) {
  // The default path is resolved once, here. A later change of data folder does not move an
  // existing store, which is why Client compares generations.
  state_->file = file.empty() ? engine::DataFolder::File("store.json") : std::move(file);
}

LocalStore::~LocalStore() = default;

LocalStore::Controls& LocalStore::controls() { return state_->controls; }
int LocalStore::purchaseCount() const { return state_->purchases; }
const std::filesystem::path& LocalStore::file() const { return state_->file; }

bool LocalStore::WasAcknowledged(const std::string& token) const {
  state_->Load();
  const auto& a = state_->acknowledged;
  return std::find(a.begin(), a.end(), token) != a.end();
}

void LocalStore::SetReceiver(Receiver receiver) {
  state_->Load();
  state_->receiver = std::move(receiver);
  if (!state_->receiver) return;
  // Whatever waits goes to the new receiver in the next frame, unless acknowledged by then.
  std::weak_ptr<State> weak = state_;
  engine::MainThread::Post([weak] {
    auto s = weak.lock();
    if (!s || !s->receiver) return;
    // A copy, because a receiver may call Acknowledge or Refuse, which erase from `pending` during
    // this loop. Each token is checked again in case an earlier delivery finished it or cleared
    // the receiver.
    const auto waiting = s->pending;
    for (const auto& p : waiting)
      if (s->IsPending(p.token) && s->receiver) s->receiver(p);
  });
}

void LocalStore::Purchase(Product product, std::function<void(const PurchaseResult&)> onAnswer) {
  state_->Load();
  ++state_->purchases;
  std::weak_ptr<State> weak = state_;
  // Fixed at the request, so changing `next` while the purchase is on its way does not affect it;
  // the failure text and duplicateDelivery are read when the answer is given.
  const Outcome outcome = state_->controls.next;
  AfterFrames(std::max(1, state_->controls.delayFrames), [weak, product, outcome,
                                                          onAnswer = std::move(onAnswer)] {
    auto s = weak.lock();
    if (!s) return;
    PurchaseResult r;
    r.product = product;
    r.outcome = outcome;
    if (outcome == Outcome::Failed) r.error = s->controls.failure;
    if (outcome == Outcome::Confirmed) {
      // From the device clock and the id stream, so a run with a fixed seed and clock repeats
      // its tokens; the random part keeps them unique even across a lost serial.
      const int64_t ms = static_cast<int64_t>(engine::DeviceClock::UtcNow().ToUnixSeconds() * 1000);
      r.token = "LS-" + std::to_string(++s->serial) + "-" + std::to_string(ms) + "-" +
                engine::SecureRandom::Hex(8);
      // Added before Write, since Write saves the list as it stands in State.
      s->pending.push_back(r);
      // Kept before anyone hears of it: a stop from here on delivers it again.
      if (!s->Write()) {
        // Undoes the push and the serial. Nothing else ran in between, so the last entry is still
        // this purchase, and the caller sees an ordinary failure without a token.
        s->pending.pop_back();
        --s->serial;
        r.outcome = Outcome::Failed;
        r.token.clear();
        r.error = "Store could not keep the purchase";
      }
    }
    engine::Log::Info(std::string("Store: ") + ProductId(product) + " " +
                      (r.outcome == Outcome::Confirmed   ? "confirmed"
                       : r.outcome == Outcome::Cancelled ? "cancelled"
                                                         : "failed"));
    // The callback may already finish the token; the pending check below then keeps it from the
    // receiver. The locked `s` keeps State alive even if the callback destroys the store.
    if (onAnswer) onAnswer(r);
    if (r.outcome != Outcome::Confirmed) return;
    const int deliveries = s->controls.duplicateDelivery ? 2 : 1;
    for (int i = 0; i < deliveries; ++i)
      if (s->receiver && s->IsPending(r.token)) s->receiver(r);
  });
}

std::vector<PurchaseResult> LocalStore::Pending() const {
  state_->Load();
  return state_->pending;
}

void LocalStore::Acknowledge(const std::string& token) {
  state_->Load();
  if (state_->controls.ignoreAcknowledgements) return;
  auto& p = state_->pending;
  const auto it =
      std::find_if(p.begin(), p.end(), [&](const PurchaseResult& r) { return r.token == token; });
  // An unknown or already finished token changes nothing, so repeated calls neither list it twice
  // nor rewrite the file.
  if (it == p.end()) return;
  p.erase(it);
  state_->acknowledged.push_back(token);
  if (state_->acknowledged.size() > kAcknowledgedKept)
    state_->acknowledged.erase(state_->acknowledged.begin());
  state_->Write();
}

void LocalStore::Refuse(const std::string& token) {
  state_->Load();
  if (state_->controls.ignoreAcknowledgements) return;
  auto& p = state_->pending;
  const auto it =
      std::find_if(p.begin(), p.end(), [&](const PurchaseResult& r) { return r.token == token; });
  if (it == p.end()) return;
  p.erase(it);
  // Unlike an acknowledged token, this one is not saved: the file merely loses its pending entry.
  state_->refused.push_back(token);
  if (state_->refused.size() > kAcknowledgedKept) state_->refused.erase(state_->refused.begin());
  state_->Write();
}

bool LocalStore::WasRefused(const std::string& token) const {
  state_->Load();
  const auto& r = state_->refused;
  return std::find(r.begin(), r.end(), token) != r.end();
}

// ---------------------------------------------------------------------------------------------

namespace {
std::unique_ptr<StoreClient>& Installed() {
  static std::unique_ptr<StoreClient> client;
  return client;
}
struct DefaultStore {
  std::unique_ptr<LocalStore> store;
  uint64_t generation = ~uint64_t{0};
};
DefaultStore& Default() {
  static DefaultStore d;
  return d;
}
}  // namespace

StoreClient& Client() {
  if (auto& c = Installed()) return *c;
  DefaultStore& d = Default();
  // A new generation replaces the default store, which ends references returned earlier and drops
  // the receiver set on it. Callers must ask Client again and set their receiver anew.
  if (!d.store || d.generation != engine::DataFolder::Generation()) {
    d.store = std::make_unique<LocalStore>();
    d.generation = engine::DataFolder::Generation();
  }
  return *d.store;
}

void SetClient(std::unique_ptr<StoreClient> client) { Installed() = std::move(client); }

}  // namespace store
