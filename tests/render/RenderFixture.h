/*
 * Gives each render test its own engine state, data folder and drawing surface, then takes them
 * down again. SetUp initialises the engine with a fixed seed, loads the sprite catalog and only
 * then hands over the surface; TearDown detaches that surface before freeing it. In between, a
 * test builds its scene with the static Make helpers and reads the result through frame() or
 * drawer().
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/SoftwareSurface.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

// A fresh engine drawing into a 1280 x 592 software surface, with the test sprites loaded.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps test processes running at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("velkara-render-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a folder of the same name.
    std::filesystem::remove_all(dir_);
    engine::Engine::Reset();
    engine::EngineOptions o;
    o.dataDir = dir_;
    o.seed = 3;
    engine::Engine::Init(o);
    engine::Log::StartCapture();
    // Cleared before the catalog loads, so messages from the load stay available to the test.
    engine::Log::ClearCaptured();
    engine::SpriteCatalog::Get().Load(std::string(VELKARA_FIXTURES) + "/render/sprites.json");
    surface_ = std::make_unique<engine::SoftwareSurface>(1280, 592);
    engine::Engine::SetRenderer(surface_.get());
  }
  void TearDown() override {
    // The engine was given a raw pointer while surface_ owns the object, so it must let go before
    // the reset below.
    engine::Engine::SetRenderer(nullptr);
    engine::Engine::Reset();
    surface_.reset();
    engine::Log::StopCapture();
    std::filesystem::remove_all(dir_);
  }

  static engine::Camera* MakeCamera(float size = 5, engine::Vec3 at = {}) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->transform().localPosition = at;
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = size;
    cam->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    return cam;
  }
  static engine::SpriteRenderer* MakeSprite(const std::string& name, const std::string& sprite,
                                            engine::Vec3 at, engine::Vec2 size = {1, 1}, int order = 0,
                                            engine::GameObject* parent = nullptr) {
    // With a parent, `at` is an offset from it, since it is written to localPosition.
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().localPosition = at;
    return go->AddComponent<engine::SpriteRenderer>(sprite, size, order);
  }
  static engine::GameObject* MakeCanvas() {
    auto* go = engine::GameObject::Create("Canvas");
    go->AddComponent<engine::Canvas>();
    return go;
  }
  template <class T>
  static T* MakeUi(const std::string& name, engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().localPosition = {at.x, at.y, 0};
    T* e = go->AddComponent<T>();
    // T needs a `size` member that accepts a Vec2.
    e->size = size;
    return e;
  }

  const engine::Raster& frame() const { return surface_->frame(); }
  engine::SceneDrawer& drawer() { return surface_->drawer(); }

  std::filesystem::path dir_;
  std::unique_ptr<engine::SoftwareSurface> surface_;
};
