#include "table/points/PointsLabelSchedule.h"

#include <algorithm>
#include <cmath>

namespace rummy {

namespace {

// Finer than a frame, so that no frame shows two labels touching.
constexpr double kSampleSeconds = 1.0 / 120;
// How far a waiting label's start moves on per try.
constexpr double kWaitStepSeconds = 1.0 / 60;

}  // namespace

engine::Vector3 PointsLabelSchedule::At(const Flight& flight, double time) const {
  const float progress = static_cast<float>((time - flight.start) / _flightSeconds);
  return {flight.from.x + (flight.to.x - flight.from.x) * progress,
          flight.from.y + (flight.to.y - flight.from.y) * progress, flight.from.z};
}

bool PointsLabelSchedule::Touch(const Flight& a, const Flight& b) const {
  // A label is gone the moment it arrives.
  const double begin = std::max(a.start, b.start), end = std::min(a.start, b.start) + _flightSeconds;
  for (double t = begin; t < end; t += kSampleSeconds) {
    const engine::Vector3 p = At(a, t), q = At(b, t);
    if (std::abs(p.x - q.x) < (a.size.x + b.size.x) / 2 && std::abs(p.y - q.y) < (a.size.y + b.size.y) / 2)
      return true;
  }
  return false;
}

float PointsLabelSchedule::Book(double now, engine::Vector3 from, engine::Vector3 to, engine::Vector2 size,
                                float earliest) {
  std::erase_if(_flights, [&](const Flight& f) { return f.start + _flightSeconds <= now; });
  double lastArrival = now;
  for (const Flight& f : _flights) lastArrival = std::max(lastArrival, f.start + _flightSeconds);
  Flight flight{now + earliest, from, to, size};
  // Once every booked label has arrived, the air is clear.
  while (flight.start < lastArrival &&
         std::any_of(_flights.begin(), _flights.end(), [&](const Flight& f) { return Touch(f, flight); }))
    flight.start += kWaitStepSeconds;
  _flights.push_back(flight);
  return static_cast<float>(flight.start - now);
}

}  // namespace rummy
