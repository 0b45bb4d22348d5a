// The pictures of buttons and ribbons among the built-in assets, chosen by object name.
// Buttons: "Sprites/Buttons/@1x/" + prefix + "Hover" and + "Pressed", where the prefix is the
// part of a button's name up to and with its last "_" ("btn_menu_" for "btn_menu_Play", none
// for "Play"). Ribbons: "Sprites/Ribbons/@1x/" + the object's name. The pictures are rounded
// shapes drawn in nine slices, their corners kept at SLICE_EDGE pixels whatever the size of
// the element; scripts/make_notice_sprites.py makes them.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Device.h"
#include "platform/engine/Sprite.h"

struct SpriteAssets {
  static constexpr const char* BUTTONS = "Sprites/Buttons/@1x/";
  static constexpr const char* RIBBONS = "Sprites/Ribbons/@1x/";
  static constexpr int SLICE_EDGE = 12;

  // None when the assets hold no such picture.
  static std::shared_ptr<engine::Sprite> Load(const std::string& path) {
    auto sprite = engine::Resources::LoadSprite(path);
    if (sprite) sprite->sliceBorder = SLICE_EDGE;
    return sprite;
  }
};
