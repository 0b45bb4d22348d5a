// Writes saved forms of a few real states into the folder given, as the fuzzer's first corpus:
// each as a whole frame and as a bare payload.
#include <fstream>
#include <iostream>
#include <string>

#include "core/IOUtils.h"
#include "rules/GameState.h"
#include "rules/SavedForm.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: saved_form_seeds FOLDER\n";
    return 2;
  }
  const std::string folder = argv[1];
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const rummy::core::GameState states[] = {rummy::core::GameState::NewGameState(2),
                                           rummy::core::GameState::NewGameState(4),
                                           rummy::core::GameState::NewTestGameState()};
  int n = 0;
  for (const auto& state : states) {
    const auto frame = zolb::core::IOUtils::Serialize(state);
    write("frame" + std::to_string(n), frame);
    write("payload" + std::to_string(n), std::vector<uint8_t>(frame.begin() + zolb::core::BinaryFormatter::HEADER_SIZE, frame.end() - 4));
    ++n;
  }
  return 0;
}
