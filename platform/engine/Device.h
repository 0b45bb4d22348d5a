// Facts about the device and the application, and the few things the game asks of the
// operating system: the system language, the platform, names and versions, opening a link,
// and loading pictures and sounds from the built-in assets.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;
class AudioClip;

enum class SystemLanguage { English, German, French, Russian, Spanish, Italian, Unknown };
enum class RuntimePlatform { Android, IPhonePlayer, Other };

// The screen as a hand meets it, told by the front end: whether it is touched rather than
// pointed at, how many of the window's pixels make one point (a CSS pixel in the browser, a dp
// on a phone), and the pixels at each edge that the system's own things cover (a notch,
// rounded corners).
struct ScreenFacts {
  bool touch = false;
  float pixelsPerPoint = 1;
  float safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0;
  // A press that moves less than this far is a tap where it began, in pixels: Android's touch
  // slop of 8 dp on a touch screen, a mouse's small tremor otherwise.
  float tapSlop() const { return touch ? 8 * pixelsPerPoint : 12; }
};

struct Device {
  static const ScreenFacts& screen();
  static void SetScreen(const ScreenFacts& facts);
  // From the locale environment (LC_ALL, then LC_MESSAGES, then LANG), as POSIX orders them.
  static SystemLanguage systemLanguage();
  static RuntimePlatform platform() { return RuntimePlatform::Other; }
  static std::string packageIdentifier() { return "com.zolb.rummy"; }
  static std::string version();
  // The version text of the engine; the front end sets it (for example "SDL 2.26.5").
  static std::string engineVersion();
  static void SetEngineVersion(std::string text);
  static bool isEditor() { return false; }
  // Hands the link to the desktop's opener (xdg-open) as one argument, without a shell, so
  // that no part of the link is ever read as a command or an option; in the browser it opens
  // in a new tab. False when it could not be started or the text is no link.
  static bool OpenURL(const std::string& url);
  // The game's folder under an XDG base directory: $`xdgVariable`/rummy, or
  // $HOME/`belowHome`/rummy when the variable is unset (the current folder without a home).
  static std::string UserDirectory(const char* xdgVariable, const char* belowHome);
};

// Built-in assets: RUMMY_ASSETS when set, else the assets folder next to the program, else the
// one in the install's data folder.
struct Resources {
  static std::string AssetsDirectory();
  // Where a program in `programDirectory` looks for its assets, in order.
  static std::vector<std::string> AssetsCandidates(const std::string& programDirectory);
  static void SetAssetsDirectory(std::string directory);
  // `path` without extension, relative to the assets folder; none when there is no such file.
  static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
  static std::shared_ptr<AudioClip> LoadAudio(const std::string& path);
};

}  // namespace engine
