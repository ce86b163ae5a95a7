// The results scene's gift page. The run gift chest (its contents, its unlock by advert or ad
// token, and the two presentations of the page) is built in its own issue, which replaces these
// bodies. Until then the gift page shows its root, sends the goal milestones that the chest
// presentation sends when its count ends, and lets the player leave.
#include "engine/platform/Log.h"
#include "events/FinishScene_Script.h"

engine::Routine FinishScene_Script::ShowOffersPage(int /*pageID*/) {
  if (!scoresPageElements.empty())
    if (engine::GameObject* root = scoresPageElements[0].get()) root->SetActive(false);
  if (!missionsPageElements.empty())
    if (engine::GameObject* root = missionsPageElements[0].get()) root->SetActive(false);
  if (!offersPageElements.empty())
    if (engine::GameObject* root = offersPageElements[0].get()) root->SetActive(true);
  co_await engine::WaitForSeconds(0.5f);
  AnalyticsGoalsTracker();
  AnalyticsTotalGoalsTracker();
  EnableNextPageButton();
}

engine::Routine FinishScene_Script::ShowOffersPageB(int pageID) { co_await ShowOffersPage(pageID); }

engine::Routine FinishScene_Script::ShowChestContent(bool /*secondMethod*/) {
  engine::Log::Info("Gift chest is not available in this build");
  co_return;
}
