/*
 * Declares one registration function, with no arguments and no result.
 */
#pragma once
void RegisterTeammatchScenes();
