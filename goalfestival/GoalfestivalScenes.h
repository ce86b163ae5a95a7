#pragma once
// Registers the goal-festival track scene "GoalFestivalScene".
void RegisterGoalfestivalScenes();
