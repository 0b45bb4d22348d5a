// Opening a link on the desktop: the desktop's opener, started without a shell.
#include <spawn.h>
#include <sys/wait.h>

#include "core/Log.h"
#include "platform/engine/Device.h"

extern char** environ;

namespace engine {

bool Device::OpenURL(const std::string& url) {
  // Links come from outside (server documents); one starting with '-' would be read as an
  // option of the opener.
  if (url.empty() || url.front() == '-') {
    zolb::core::Log::Warning("Not a link to open: " + url);
    return false;
  }
  char opener[] = "xdg-open";
  std::string link = url;
  char* argv[] = {opener, link.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
    zolb::core::Log::Warning("Cannot open " + url + ": xdg-open is not available");
    return false;
  }
  // The opener forks its own viewer and exits quickly; reap it so no zombie stays behind.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
