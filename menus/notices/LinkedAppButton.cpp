/*
 * The link is built at each tap, so a package changed later counts, while the test for an empty
 * one runs only in Awake.
 */
#include "menus/notices/LinkedAppButton.h"

#include "platform/engine/SceneObject.h"

void LinkedAppButton::Awake() {
  if (androidPackage.empty()) object().SetActive(false);
}

void LinkedAppButton::OpenLink() { openURL(StoreLinks::Android(androidPackage)); }
