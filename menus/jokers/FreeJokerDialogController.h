// The daily offer of free jokers: a second after its object starts, the dialog pops up once per
// calendar day with the number of jokers the remote configuration grants ("free_jokers");
// taking them puts them into the reserve. The controller sits on the dialog's object beside its
// DialogController.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "menus/notices/LocalDateTime.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"

class BonusManager;

namespace rummy {

class DialogController;

class FreeJokerDialogController : public engine::Behaviour {
 public:
  static constexpr int DEFAULT_FREE_JOKERS = 3;
  static constexpr const char* LAST_START_TIME_KEY = "FreeJokersDialogController.LastStartTime";
  static constexpr const char* FREE_JOKERS_REMOTE_KEY = "free_jokers";
  static constexpr float OFFER_DELAY_SECONDS = 1;

  // Scene data.
  engine::Text* getJokersButtonText = nullptr;
  // Receives the jokers taken; none (a scene without a game table) adds them to the stored
  // reserve directly.
  BonusManager* bonusManager = nullptr;

  // The local time of the last take, stored as text in the device culture's general format
  // and read in either culture's (the language may have changed since); 1 January of year 1
  // while none was stored or the stored text cannot be read.
  static LocalDateTime LastStartTime();
  static void SetLastStartTime(const LocalDateTime& time);
  // True when today's local date is another calendar day than that of the last take.
  static bool FreeJokersAllowed();
  // The local clock of the offer; the device's unless a test sets another.
  static std::function<LocalDateTime()> clock;

  // The handler of the take button.
  void TakeJokers();

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  DialogController& Dialog() const;
  engine::Routine OfferFreeJokers();
  engine::Routine GrantWhenClosed(std::shared_ptr<engine::Tween> closing);
  void Grant();
  // The remote number of free jokers; DEFAULT_FREE_JOKERS, with a warning, when the value is
  // not a number.
  static int64_t RemoteFreeJokers();

  int _freeJokers = 0;
  // Jokers taken but not yet granted, while the dialog is still shrinking.
  bool _grantPending = false;
};

}  // namespace rummy
