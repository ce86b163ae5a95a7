#pragma once
// Every call the ball phase, the rival and the tackle make into the rest of the run (player,
// player body, camera, chase meter, in-run display, goal effects), into the daily-mission tracker
// and into the run's events component. Each call is null-safe: a missing companion is skipped.
#include <string>
#include <vector>

#include "engine/scene/Math.h"

class GameLogic;
class RunEventsLink;

namespace BallLinks {

// A named sound through the sound player (straight to the sound bank while there is none).
void Play(const std::string& name, float pitch = 1, float volume = 1);

// The player and its body.
void PlayerInput(bool permit);
void PlayerEmoji(const std::string& mood, int emojiID, int animationID);
void PlayerToMiddleLane();   // GoingUp(true, 1)
void PlayerToPenaltySpot();  // starts GoToPenaltySpot
void PlayerToOriginalSpot(); // starts GoToOriginalSpot
void BodyVulnerable(bool on);
bool BodyVulnerable();
void BodyInvulnerable(int repeatTime);  // starts Invulnarable(n)
void CharacterTrigger(const std::string& trigger);
void CharacterFlipCheerVariant();
engine::Vec3 PlayerPosition();

// Camera and chase meter.
void CameraFollow(bool on);
void ChaseMeterRun(bool on);
void ChaseMeterRetreat();

// In-run display and goal effects.
void CardAlert(int yellowCards);
void PostGoalFX(int goals);
void FailedShotFX();
void BonusCoinForRetrievingBall();

// Daily-mission tracker.
void MissionsHasTheBall(bool on);
void MissionsChasing(bool on);
void MissionsGoal();  // goalCount + 1, then the goal report
void MissionsMissedShot();
void MissionsBallRetrieved();

// Events component of the run scene.
void SetCriticalMoment(bool on);
bool CriticalMoment();
void SetNoRivalAllowed(bool on);
bool NoRivalAllowed();
RunEventsLink* Events();  // the run's events component, or null outside a run
void RivalScoresAGoal();
void UpdateMatchGoals();
bool IsMatchRun();

}  // namespace BallLinks
