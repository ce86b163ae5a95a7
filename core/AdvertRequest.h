#pragma once
// A rewarded advert asked for and shown on behalf of a scene's script. The advertising client
// answers in later frames, when the script may have gone with its scene: every answer reaches
// the owner through a handle, and one that finds the owner gone leaves one log line and is
// dropped. The owner's replies write their own log lines and do their own work.
#include <functional>
#include <string>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/scene/Object.h"
#include "services/ads/AdsClient.h"

namespace adverts {

// Names the owner in the line a late answer leaves:
// "<advert>: <answer> arrived after <gone>; dropped".
struct Owner {
  std::string advert;  // "Shop advert"
  std::string gone;    // "the shop closed"
};

inline void DropLate(const Owner& who, const char* answer) {
  engine::Log::Info(who.advert + ": " + answer + " arrived after " + who.gone + "; dropped");
}

// A reply that runs on the owner while it lives; a missing reply does nothing.
template <class T, class... A>
std::function<void(A...)> Guarded(engine::Handle<T> self, Owner who, const char* answer,
                                  std::function<void(T&, A...)> reply) {
  return [self, who = std::move(who), answer, reply = std::move(reply)](A... a) {
    T* owner = self.get();
    if (!owner) return DropLate(who, answer);
    if (reply) reply(*owner, a...);
  };
}

template <class T>
struct RequestReplies {
  std::function<void(T&, const std::string& responseId)> onResponse;
  std::function<void(T&, const std::string& error)> onError;
};

// A reply that logs "<prefix><message>" and hands the failure to the owner's `failed`.
template <class T>
std::function<void(T&, const std::string&)> LogAndFail(const char* prefix, void (T::*failed)()) {
  return [prefix, failed](T& owner, const std::string& message) {
    engine::Log::Info(prefix + message);
    (owner.*failed)();
  };
}

// The usual replies to a request: the response logged as "on response <id>", kept in the
// owner's `responseId` and shown by its `show`; an error logged as "Error <message>" and handed
// to its `failed`.
template <class T>
RequestReplies<T> ShowTheResponse(std::string T::*responseId, void (T::*show)(),
                                  void (T::*failed)()) {
  return {[responseId, show](T& owner, const std::string& id) {
            engine::Log::Info("on response " + id);
            owner.*responseId = id;
            (owner.*show)();
          },
          LogAndFail<T>("Error ", failed)};
}

// Asks for a rewarded video for the zone on behalf of `owner`.
template <class T>
void Request(T* owner, const Owner& who, const std::string& zoneId, RequestReplies<T> replies) {
  engine::Handle<T> self(owner);
  ads::Client().RequestRewardedVideoAd(
      zoneId,
      Guarded<T, const std::string&>(self, who, "a response", std::move(replies.onResponse)),
      Guarded<T, const std::string&>(self, who, "a request error", std::move(replies.onError)));
}

template <class T>
struct ShowReplies {
  std::function<void(T&, const ads::AdModel&)> onOpened;
  std::function<void(T&, const ads::AdModel&)> onRewarded;
  std::function<void(T&, const ads::AdModel&)> onClosed;
  std::function<void(T&, const std::string& error)> onError;
};

// Shows a response once on behalf of `owner`.
template <class T>
void Show(T* owner, const Owner& who, const std::string& responseId, ShowReplies<T> replies) {
  engine::Handle<T> self(owner);
  ads::ShowCallbacks callbacks;
  callbacks.onOpened =
      Guarded<T, const ads::AdModel&>(self, who, "an opening", std::move(replies.onOpened));
  callbacks.onRewarded =
      Guarded<T, const ads::AdModel&>(self, who, "a reward", std::move(replies.onRewarded));
  callbacks.onClosed =
      Guarded<T, const ads::AdModel&>(self, who, "a close", std::move(replies.onClosed));
  callbacks.onError =
      Guarded<T, const std::string&>(self, who, "a show error", std::move(replies.onError));
  ads::Client().ShowRewardedVideoAd(responseId, std::move(callbacks));
}

}  // namespace adverts
