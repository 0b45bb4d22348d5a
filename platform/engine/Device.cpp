/*
 * Answers questions about the system and finds the built-in assets. Engine version, screen facts
 * and assets folder are process-wide settings that the setters replace, each held in a function's
 * static variable and so ready at its first use. Sprites and sounds load through the same steps:
 * AssetsDirectory chooses the folder, FindAsset tries the extensions, and the file found goes to
 * its loader.
 */
#include "platform/engine/Device.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/CommandLine.h"
#include "core/Log.h"
#include "core/XdgDirectories.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Sprite.h"

namespace engine {
namespace {

std::string& EngineVersionText() {
  static std::string text = "headless";
  return text;
}

std::string& AssetsDir() {
  static std::string dir;
  return dir;
}

// `extensions` must end with a null pointer. The first existing file wins, so with both a .png and
// a .jpg the .png is loaded; an empty result means none was found.
std::string FindAsset(const std::string& path, const char* const* extensions) {
  for (const char* const* ext = extensions; *ext; ++ext) {
    const auto candidate = std::filesystem::path(Resources::AssetsDirectory()) / (path + *ext);
    if (std::filesystem::is_regular_file(candidate)) return candidate.string();
  }
  return {};
}

}  // namespace

SystemLanguage Device::systemLanguage() {
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) {
      locale = v;
      break;
    }
  if (!locale) return SystemLanguage::English;
  // The first two characters are enough: "de_DE.UTF-8" gives "de", "C.UTF-8" gives "C." and
  // "POSIX" gives "PO".
  const std::string code = std::string(locale).substr(0, 2);
  if (code == "de") return SystemLanguage::German;
  if (code == "en") return SystemLanguage::English;
  if (code == "fr") return SystemLanguage::French;
  if (code == "ru") return SystemLanguage::Russian;
  if (code == "es") return SystemLanguage::Spanish;
  if (code == "it") return SystemLanguage::Italian;
  // "C" and "POSIX" are the untranslated default, which is English.
  if (code == "C" || code == "C." || code == "PO") return SystemLanguage::English;
  // A language not listed is Unknown, unlike a missing locale, which counts as English.
  return SystemLanguage::Unknown;
}

std::string Device::UserDirectory(const char* xdgVariable, const char* belowHome) {
  return (std::filesystem::path(zolb::core::XdgBaseDirectory(xdgVariable, belowHome)) / "rummy").string();
}

std::string Device::version() { return std::string(zolb::core::ProjectVersion()); }

std::string Device::engineVersion() { return EngineVersionText(); }

namespace {
ScreenFacts& CurrentScreen() {
  static ScreenFacts facts;
  return facts;
}
}  // namespace

// The reference is to the one shared record, so a caller that keeps it sees later SetScreen calls
// too.
const ScreenFacts& Device::screen() { return CurrentScreen(); }
void Device::SetScreen(const ScreenFacts& facts) { CurrentScreen() = facts; }
void Device::SetEngineVersion(std::string text) { EngineVersionText() = std::move(text); }

// With a data directory of "share", a program in /opt/game/bin gets /opt/game/bin/assets and
// /opt/game/share/rummy/assets. The ".." is resolved in the text alone, without looking at the
// disk.
std::vector<std::string> Resources::AssetsCandidates(const std::string& programDirectory) {
  const std::filesystem::path here(programDirectory);
  // A build tree links the assets next to the program; an install keeps them in its data
  // folder, found relative to the program so that a moved or packaged install still works.
  return {(here / "assets").lexically_normal().string(),
          (here / ".." / RUMMY_INSTALL_DATADIR / "rummy" / "assets").lexically_normal().string()};
}

std::string Resources::AssetsDirectory() {
  // The set folder and the variable are read at every call, so a later SetAssetsDirectory still
  // takes effect, and an empty one returns to the search. The search itself runs once and its
  // answer is kept for the life of the process.
  if (!AssetsDir().empty()) return AssetsDir();
  if (const char* dir = std::getenv("RUMMY_ASSETS"); dir && *dir) return dir;
  static const std::string found = [] {
    std::error_code error;
    // On Linux this link names the running program's file, whatever the current folder is. If it
    // cannot be read, the search starts from the current folder.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto candidates = AssetsCandidates(error ? "." : program.parent_path().string());
    for (const auto& candidate : candidates)
      if (std::filesystem::is_directory(candidate, error)) return candidate;
    zolb::core::Log::Exception("Built-in assets not found in " + candidates[0] + " or " + candidates[1] +
                               " (RUMMY_ASSETS names another folder)");
    // Still a usable path: later loads find no file there and return null, and the message is
    // logged only once.
    return candidates[0];
  }();
  return found;
}

void Resources::SetAssetsDirectory(std::string directory) { AssetsDir() = std::move(directory); }

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
  static const char* const extensions[] = {".png", ".jpg", nullptr};
  const std::string file = FindAsset(path, extensions);
  return file.empty() ? nullptr : Sprite::FromFile(file);
}

std::shared_ptr<AudioClip> Resources::LoadAudio(const std::string& path) {
  static const char* const extensions[] = {".wav", ".ogg", nullptr};
  const std::string file = FindAsset(path, extensions);
  return file.empty() ? nullptr : AudioClip::FromFile(file);
}

}  // namespace engine
