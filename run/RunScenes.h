#pragma once
// Registers the run scene "MainScene" (built from data/run/MainScene.json).
void RegisterRunScenes();
// Builds the run scene's objects into the current scene (the registered builder).
void BuildMainScene();
