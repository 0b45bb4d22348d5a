// The log of the browser page: each line goes to the browser's console, at the console level of
// its own level (information, warning, error), where the page's tools and tests read it. The
// page has no log file.
#include <emscripten.h>

#include <string>

#include "core/Log.h"
#include "platform/engine/LogFile.h"

namespace engine {
namespace {

EM_JS(void, ConsoleLine, (int level, const char* line), {
  const text = UTF8ToString(line);
  if (level === 2) console.error(text);
  else if (level === 1) console.warn(text);
  else console.log(text);
});

}  // namespace

std::string LogFile::DefaultPath() { return {}; }

void LogFile::Install(const std::string&) {
  using zolb::core::Log;
  Log::SetSink([](zolb::core::LogLevel level, std::string_view line) {
    const std::string text = '[' + std::string(Log::LevelName(level)) + "] " + std::string(line);
    ConsoleLine(static_cast<int>(level), text.c_str());
  });
}

void LogFile::WriteToFile(zolb::core::LogLevel, std::string_view) {}

}  // namespace engine
