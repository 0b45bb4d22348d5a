// Writes the game's icon as a PNG (see app/GameIcon.h).
// Usage: rummy-icon FILE.png [SIZE] [--maskable RRGGBB]; --maskable draws the home-screen icon
// on an opaque background of that colour.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <regex>
#include <string>

#include "app/GameIcon.h"

namespace {

std::optional<engine::Color> ParseColour(const std::string& hex) {
  if (!std::regex_match(hex, std::regex("[0-9A-Fa-f]{6}"))) return std::nullopt;
  const long value = std::strtol(hex.c_str(), nullptr, 16);
  return engine::Color{static_cast<float>((value >> 16) & 255) / 255.f, static_cast<float>((value >> 8) & 255) / 255.f,
                       static_cast<float>(value & 255) / 255.f, 1};
}

int Usage(const char* problem) {
  std::cerr << "rummy-icon: " << problem << "\nusage: rummy-icon FILE.png [SIZE] [--maskable RRGGBB]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<engine::Color> background;
  if (argc >= 4 && std::string(argv[argc - 2]) == "--maskable") {
    background = ParseColour(argv[argc - 1]);
    if (!background) return Usage("--maskable takes a colour as six hex digits, like 0b3d2a");
    argc -= 2;
  }
  if (argc < 2 || argc > 3) return Usage("a file to write is needed");
  const int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) return Usage("SIZE is 16 to 1024 pixels");
  const engine::Picture icon = background ? rummy::DrawMaskableGameIcon(size, *background) : rummy::DrawGameIcon(size);
  return icon.SavePng(argv[1]) ? 0 : 1;
}
