/*
 * Declares the builders that create canvases, panels, images, labels and buttons in code, each
 * under a given parent except the canvas, which is made without one.
 */
#pragma once
// Small builders for the interface objects of the events scenes.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

namespace events_ui {

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// Same object as MakeImage builds, but handed back as the GameObject; the Image has to be fetched
// from it.
engine::GameObject* MakePanel(const std::string& name, engine::GameObject* parent, engine::Vec3 pos,
                              engine::Vec2 size, const std::string& sprite);
engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, engine::Vec3 pos,
                         engine::Vec2 size, const std::string& sprite);
engine::Label* MakeLabel(const std::string& name, engine::GameObject* parent, engine::Vec3 pos,
                         engine::Vec2 size, std::string text, float fontSize);
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec3 pos,
                           engine::Vec2 size, const std::string& sprite);

}  // namespace events_ui
