// Writes the game's icon as a PNG (see app/GameIcon.h). Usage: rummy-icon FILE.png [SIZE]
#include <cstdlib>
#include <iostream>

#include "app/GameIcon.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: rummy-icon FILE.png [SIZE]\n";
    return 2;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::cerr << "rummy-icon: SIZE is 16 to 1024 pixels\n";
    return 2;
  }
  return rummy::DrawGameIcon(size).SavePng(argv[1]) ? 0 : 1;
}
