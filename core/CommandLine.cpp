/*
 * Rewrites raw program arguments into one uniform list, searches that list, and prints the version
 * and usage-error answers. The main() overload drops the program name and hands over to the span
 * overload. HasOption compares whole strings, so it finds "--name=value" or "-h" only after
 * GnuArguments has rewritten them.
 */
#include "core/CommandLine.h"

#include <algorithm>

namespace zolb::core {

std::string_view ProjectVersion() { return RUMMY_VERSION; }

std::vector<std::string> GnuArguments(std::span<const std::string_view> arguments) {
  std::vector<std::string> result;
  bool optionsEnded = false;
  for (const std::string_view argument : arguments) {
    const std::size_t equals = argument.find('=');
    if (optionsEnded) {
      result.emplace_back(argument);
    } else if (argument == "-h") {
      result.emplace_back("--help");
    } else if (argument.starts_with("--") && equals != std::string_view::npos) {
      // Only the first '=' splits: "--a=b=c" gives "--a" and "b=c", and "--a=" gives "--a" and an
      // empty value.
      result.emplace_back(argument.substr(0, equals));
      result.emplace_back(argument.substr(equals + 1));
    } else {
      result.emplace_back(argument);
    }
    optionsEnded = optionsEnded || argument == "--";
  }
  return result;
}

std::vector<std::string> GnuArguments(int argc, const char* const* argv) {
  // With argc 0 the min keeps the range empty instead of starting past its end.
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  return GnuArguments(arguments);
}

bool HasOption(const std::vector<std::string>& arguments, std::string_view option) {
  for (const std::string& argument : arguments) {
    if (argument == "--") return false;
    if (argument == option) return true;
  }
  return false;
}

void WriteVersion(std::ostream& out, std::string_view program) { out << program << ' ' << ProjectVersion() << '\n'; }

void WriteUsageError(std::ostream& err, std::string_view program, std::string_view message) {
  err << program << ": " << message << "\nTry '" << program << " --help'.\n";
}

}  // namespace zolb::core
