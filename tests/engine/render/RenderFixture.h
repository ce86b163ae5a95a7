/*
 * Gives rendering tests an engine that draws into memory, helpers that build small scenes, and
 * access to the result. A test creates a camera and sprites or interface elements, runs frames
 * through the engine, then reads pixels from frame() or text records from drawer(). The engine is
 * handed a plain pointer to the surface, which the fixture owns, so the surface has to outlive the
 * engine's use of it.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/SoftwareSurface.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"
#include "tests/support/TestEnvironment.h"

// A fresh engine drawing into a 1280 x 592 software surface, with the test sprites loaded.
class RenderTest : public test_support::FreshEngineTest {
 protected:
  RenderTest() : FreshEngineTest({.area = "render", .seed = 3}) {}
  void SetUp() override {
    // The base set-up comes first; the folder, the sprite table and the renderer are set on top of
    // it.
    FreshEngineTest::SetUp();
    dir_ = folder();
    engine::SpriteCatalog::Get().Load(std::string(VELKARA_FIXTURES) + "/render/sprites.json");
    surface_ = std::make_unique<engine::SoftwareSurface>(1280, 592);
    engine::Engine::SetRenderer(surface_.get());
  }
  void TearDown() override {
    FreshEngineTest::TearDown();  // lets go of the surface before it goes
    surface_.reset();
  }

  // The size is half the visible height in world units: 5 gives 592 / 10 = 59.2 pixels per unit.
  // The grey of 0.1 reads back as 26.
  static engine::Camera* MakeCamera(float size = 5, engine::Vec3 at = {}) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->transform().localPosition = at;
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = size;
    cam->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    return cam;
  }
  // The position is local, so with a parent it is an offset from that parent.
  static engine::SpriteRenderer* MakeSprite(const std::string& name, const std::string& sprite,
                                            engine::Vec3 at, engine::Vec2 size = {1, 1}, int order = 0,
                                            engine::GameObject* parent = nullptr) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().localPosition = at;
    return go->AddComponent<engine::SpriteRenderer>(sprite, size, order);
  }
  static engine::GameObject* MakeCanvas() {
    auto* go = engine::GameObject::Create("Canvas");
    go->AddComponent<engine::Canvas>();
    return go;
  }
  // T must be a component with a size member, which is set only after the component has been
  // added.
  template <class T>
  static T* MakeUi(const std::string& name, engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().localPosition = {at.x, at.y, 0};
    T* e = go->AddComponent<T>();
    e->size = size;
    return e;
  }

  const engine::Raster& frame() const { return surface_->frame(); }
  engine::SceneDrawer& drawer() { return surface_->drawer(); }

  std::filesystem::path dir_;
  std::unique_ptr<engine::SoftwareSurface> surface_;
};
