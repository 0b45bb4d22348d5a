// rummy-sim: whole games between computer players, without a window.
#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "app/sim/Simulation.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return rummy::sim::SimMain(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
