/*
 * Start decides whether to check and starts the coroutine, which fetches the document, keeps it in
 * dataFromServer and passes it to ShowNewVersionDialog. The install button later reads that same
 * member for the link and for whether the notice may close. A failed request or an unreadable
 * document ends the sequence with a log entry and leaves the notice hidden.
 */
#include "menus/notices/NewAppInformer.h"

#include <cstdlib>

#include "core/Log.h"
#include "platform/engine/Http.h"
#include "platform/engine/SceneObject.h"

using engine::RuntimePlatform;
using zolb::core::Log;

// A variable that is set but empty counts as not set.
std::string NewAppInformer::DefaultServerUrl() {
  const char* configured = std::getenv("RUMMY_VERSION_URL");
  return configured != nullptr && *configured != '\0' ? configured : DEFAULT_SERVER_URL;
}

std::string NewAppInformer::DocumentUrl() const {
  return serverUrl + "/" + (debugMode ? std::string("debug") : engine::Device::packageIdentifier()) + ".json";
}

void NewAppInformer::Start() {
  // The flag is shared by all instances. A draw of 0.05 checks and one of 0.1 does not; a start
  // that loses the draw leaves the flag unset, so a later start in the same run can still check.
  if (alreadyChecked || random.NextDouble() >= CHECK_CHANCE) return;
  // Set before the request is sent, so a failed request is not tried again in this run.
  alreadyChecked = true;
  StartCoroutine(CheckForNewVersion());
}

engine::Routine NewAppInformer::CheckForNewVersion() {
  // The request goes when this sequence ends, whichever way it ends.
  auto request = engine::HttpRequest::Get(DocumentUrl());
  // A document that moved is no document: its new place is not trusted.
  request->redirectLimit = 0;
  request->Send();
  co_await engine::WaitForCompletion(request);
  Log::Info("Request completed");
  if (request->isNetworkError() || request->isHttpError()) {
    Log::Warning("New version request failed: " + request->error());
    co_return;
  }
  try {
    // If parsing throws, the assignment does not happen and dataFromServer keeps its earlier
    // value.
    dataFromServer = engine::JsonUtility::FromJson<DataEntry>(request->text());
  } catch (const engine::JsonError& e) {
    Log::Warning(std::string("New version document unreadable: ") + e.what());
    co_return;
  }
  ShowNewVersionDialog(dataFromServer);
}

void NewAppInformer::ShowNewVersionDialog(std::optional<DataEntry> data) {
  if (!data) return;
  switch (platform) {
    case RuntimePlatform::Android:
      if (data->androidIdentifier.empty()) return;
      break;
    case RuntimePlatform::IPhonePlayer:
      if (data->appleIdentifier.empty()) return;
      break;
    case RuntimePlatform::Other:
      if (!debugMode) return;
      break;
  }
  SetShown(true);
}

void NewAppInformer::InstallButtonClicked() {
  OpenLink();
  // With exitApp set the notice stays up after the link opens; without a document it closes.
  if (!dataFromServer || !dataFromServer->exitApp) SetShown(false);
}

void NewAppInformer::SetShown(bool shown) {
  const float scale = shown ? 1.0f : 0.0f;
  // Only x and y change; z keeps the value the builder gave it.
  object().localScale = {scale, scale, object().localScale.z};
}

void NewAppInformer::OpenLink() {
  if (!dataFromServer) return;
  switch (platform) {
    case RuntimePlatform::Android:
      openURL(StoreLinks::Android(dataFromServer->androidIdentifier));
      break;
    case RuntimePlatform::IPhonePlayer:
      openURL(StoreLinks::AppStore(dataFromServer->appleIdentifier));
      break;
    case RuntimePlatform::Other:
      break;
  }
}
