#pragma once
// The app store the shop buys its store goods from. A platform billing client can implement
// this later; this build has the local store (LocalStore.h).
//
// A purchase is answered in a later frame on the main thread: confirmed (with a token unique to
// that purchase), cancelled or failed. A confirmed purchase stays pending (and is delivered
// again) until the game acknowledges its token, which the game does only once the save that
// holds the grant is written. An acknowledged token is never delivered again.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

enum class Product { GemPack0, GemPack1, GemPack2, AdTokenPack, VipTicket };
inline constexpr int kProductCount = 5;

// The store's product id ("gem_pack_0" ...), and back.
const char* ProductId(Product p);
std::optional<Product> ProductFromId(std::string_view id);

enum class Outcome { Confirmed, Cancelled, Failed };

struct PurchaseResult {
  Product product = Product::GemPack0;
  Outcome outcome = Outcome::Failed;
  std::string token;  // confirmed purchases only
  std::string error;  // failed purchases only
};

class StoreClient {
 public:
  virtual ~StoreClient() = default;

  // Who receives confirmed purchases: the answer to Purchase and every redelivery. While no
  // receiver is set, confirmed purchases wait; SetReceiver delivers the waiting ones (in a later
  // frame). Null clears it.
  using Receiver = std::function<void(const PurchaseResult&)>;
  virtual void SetReceiver(Receiver receiver) = 0;

  // Starts a purchase. `onAnswer` gets every outcome (a cancelled or failed purchase goes only
  // there); a confirmed one also goes to the receiver, once.
  virtual void Purchase(Product product, std::function<void(const PurchaseResult&)> onAnswer) = 0;

  // Confirmed purchases not yet acknowledged, oldest first.
  virtual std::vector<PurchaseResult> Pending() const = 0;

  // The grant of `token` is stored; the purchase is finished and never delivered again.
  virtual void Acknowledge(const std::string& token) = 0;
  // The goods of `token` can no longer be given (an offer whose time ran out while the purchase
  // was on its way): the purchase is finished as not delivered, so the platform refunds it, and
  // it is never delivered again.
  virtual void Refuse(const std::string& token) = 0;
};

// The process's store: a LocalStore on the data folder unless another was installed.
StoreClient& Client();
// Installs a store (tests install a LocalStore to control it); null goes back to the default.
void SetClient(std::unique_ptr<StoreClient> client);

}  // namespace store
