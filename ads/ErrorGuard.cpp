/*
 * Runs a body and turns whatever it throws into a log entry, so the caller carries on normally.
 */
#include "ads/ErrorGuard.h"

#include <exception>

#include "core/Log.h"

namespace zolb::AdMediator {

void RunGuarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    zolb::core::Log::Exception(e.what());
  } catch (...) {
    zolb::core::Log::Exception("Unknown error in the ad mediation");
  }
}

}  // namespace zolb::AdMediator
