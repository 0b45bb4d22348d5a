/*
 * Sets the object's active state once, in Awake, so a flag or platform changed afterwards has no
 * effect.
 */
#include "menus/notices/PlatformDependendEnabler.h"

#include "platform/engine/SceneObject.h"

void PlatformDependendEnabler::Awake() {
  switch (platform) {
    case engine::RuntimePlatform::Android:
      object().SetActive(enableAndroid);
      break;
    case engine::RuntimePlatform::IPhonePlayer:
      object().SetActive(enableIOS);
      break;
    case engine::RuntimePlatform::Other:
      object().SetActive(false);
      break;
  }
}
