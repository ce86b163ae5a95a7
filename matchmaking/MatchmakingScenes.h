/*
 * Declares the call that registers the matchmaking scene's builder.
 */
#pragma once

void RegisterMatchmakingScenes();
