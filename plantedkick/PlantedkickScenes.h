#pragma once
// The planted-kick scene, "PlantedKick_Scene", opened from the main menu's planted-kick button
// while a season of the event runs. Its objects come from data/plantedkick/plantedkick.json and
// its missions from data/plantedkick/missions.json.

// Registers the scene.
void RegisterPlantedkickScenes();
