// When each flying points label sets off, so that labels in the air never lie on each other:
// every label flies in a straight line at its own steady pace, and one that would touch a label
// booked before it, on the way or where they all meet at the counter, waits until it stays clear.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace rummy {

class PointsLabelSchedule {
 public:
  explicit PointsLabelSchedule(float flightSeconds) : _flightSeconds(flightSeconds) {}

  // Books the flight of a label of `size` from `from` to `to` (screen pixels) setting off no
  // sooner than `earliest` seconds after `now`; returns the seconds after `now` it sets off.
  float Book(double now, engine::Vector3 from, engine::Vector3 to, engine::Vector2 size, float earliest);

 private:
  struct Flight {
    double start;
    engine::Vector3 from, to;
    engine::Vector2 size;
  };
  engine::Vector3 At(const Flight& flight, double time) const;
  bool Touch(const Flight& a, const Flight& b) const;

  float _flightSeconds;
  std::vector<Flight> _flights;
};

}  // namespace rummy
