#pragma once
// The store of this build: purchases are confirmed locally. Confirmed purchases that are not yet
// acknowledged live in "store.json" in the data folder (written before the answer is given), so
// a purchase confirmed before the game stopped is delivered again at the next start. The
// controls let tests choose each outcome.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/store/StoreClient.h"

namespace store {

class LocalStore : public StoreClient {
 public:
  struct Controls {
    Outcome next = Outcome::Confirmed;  // the outcome of the next purchases
    std::string failure = "Store unavailable";
    int delayFrames = 1;               // frames before a purchase is answered (at least 1)
    bool duplicateDelivery = false;    // a confirmed purchase reaches the receiver twice
    bool ignoreAcknowledgements = false;  // acknowledgements are lost (a stop before them)
  };

  // `file` keeps the pending and acknowledged tokens; empty: DataFolder's "store.json".
  explicit LocalStore(std::filesystem::path file = {});
  ~LocalStore() override;

  void SetReceiver(Receiver receiver) override;
  void Purchase(Product product, std::function<void(const PurchaseResult&)> onAnswer) override;
  std::vector<PurchaseResult> Pending() const override;
  void Acknowledge(const std::string& token) override;
  void Refuse(const std::string& token) override;

  Controls& controls();
  int purchaseCount() const;
  bool WasAcknowledged(const std::string& token) const;
  bool WasRefused(const std::string& token) const;
  const std::filesystem::path& file() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace store
