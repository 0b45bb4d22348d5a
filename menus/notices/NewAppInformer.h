// The notice that a newer version of the application exists. Now and then at its start (one
// start in ten, at most once per run) it fetches a small document for this app from the
// version server; when the document names the new app for this platform, the notice grows
// from scale 0 to full size, and its install button opens the new app's store page.
#pragma once

#include <optional>
#include <string>

#include "core/Random.h"
#include "menus/notices/StoreLinks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Device.h"
#include "platform/engine/Json.h"

// The version document; missing members read as none (empty) or false.
struct DataEntry {
  std::string appleIdentifier;
  std::string androidIdentifier;
  // The notice cannot be closed through its install button: the old app is to be left.
  bool exitApp = false;
};
ENGINE_JSON_FIELDS(DataEntry, appleIdentifier, androidIdentifier, exitApp)

class NewAppInformer : public engine::Behaviour {
 public:
  // Where the documents are unless the environment names another place (RUMMY_VERSION_URL).
  static constexpr const char* DEFAULT_SERVER_URL = "http://localhost:8091/rummy/versions";
  static constexpr double CHECK_CHANCE = 0.1;

  std::string serverUrl = DefaultServerUrl();
  // Fetches the document "debug" and shows the notice on platforms without a store.
  bool debugMode = false;
  std::optional<DataEntry> dataFromServer;
  static inline bool alreadyChecked = false;
  // The device's; a scene may stand in another platform, or another opener of links.
  engine::RuntimePlatform platform = engine::Device::platform();
  UrlOpener openURL = engine::Device::OpenURL;
  // Decides whether this start checks (clock-seeded).
  zolb::core::Random random;

  static std::string DefaultServerUrl();
  // serverUrl + "/" + ("debug" or the package identifier) + ".json".
  std::string DocumentUrl() const;

  void InstallButtonClicked();
  void OpenLink();
  void ShowNewVersionDialog(std::optional<DataEntry> data);

 protected:
  void Start() override;

 private:
  engine::Routine CheckForNewVersion();
  // The notice rests at scale 0 while hidden.
  void SetShown(bool shown);
};
