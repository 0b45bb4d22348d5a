// What every program of the project shares on its command line, after the GNU conventions:
// "--name=value" means the same as "--name value", "-h" the same as "--help", "--version" names
// the program and its version, and a wrong command line is answered with one line that names
// the fault and points to --help (exit code 2), not with the whole usage.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolb::core {

// The version of the whole project, as its packages carry it.
std::string_view ProjectVersion();

// The arguments, each "--name=value" split into "--name" and "value" and "-h" written as
// "--help"; nothing after a lone "--" is changed.
std::vector<std::string> GnuArguments(std::span<const std::string_view> arguments);
// The same for the arguments of main() after the program name.
std::vector<std::string> GnuArguments(int argc, const char* const* argv);

// True when `arguments` hold `option` (before a lone "--", which ends the options).
bool HasOption(const std::vector<std::string>& arguments, std::string_view option);

// "rummy 1.0.0", the answer to --version.
void WriteVersion(std::ostream& out, std::string_view program);

// "rummy: MESSAGE" and "Try 'rummy --help'.", the answer to a wrong command line.
void WriteUsageError(std::ostream& err, std::string_view program, std::string_view message);

// The exit code of a wrong command line.
constexpr int kUsageExitCode = 2;

}  // namespace zolb::core
