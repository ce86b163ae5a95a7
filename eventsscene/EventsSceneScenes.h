#pragma once
// The events scene "EventsScene": the daily roadmap and the match event's tab.

// Registers "EventsScene".
void RegisterEventsSceneScenes();
