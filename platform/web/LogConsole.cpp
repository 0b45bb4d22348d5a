// The log of the browser page: each line goes to the browser's console, at the console level of
// its own level (debug, information, warning, error), where the page's tools and tests read it.
// The page has no log file.
#include <emscripten.h>

#include <string>

#include "core/Log.h"
#include "platform/engine/LogFile.h"

namespace engine {
namespace {

EM_JS(void, ConsoleLine, (int level, const char* line), {
  const text = UTF8ToString(line);
  if (level === 3) console.error(text);
  else if (level === 2) console.warn(text);
  else if (level === 1) console.log(text);
  else console.debug(text);
});

}  // namespace

std::string LogFile::DefaultPath() { return {}; }
std::string LogFile::AutoplayPath() { return {}; }

void LogFile::Install(const std::string&) {
  zolb::core::Log::SetSink(&LogFile::WriteToFile);
}

// The console is the page's log file too: what a sink keeps out of the run's output (the
// autoplay's information lines) still reaches it.
void LogFile::WriteToFile(zolb::core::LogLevel level, std::string_view line) {
  const std::string text = '[' + std::string(zolb::core::Log::LevelName(level)) + "] " + std::string(line);
  ConsoleLine(static_cast<int>(level), text.c_str());
}

}  // namespace engine
