// The files of the game's web page, served read-only from one folder beside the world rank
// (rummy-rank-server --web DIR), so that one process and one origin host both. Only regular
// files inside the folder are answered: a target with ".." or "." segments, a broken or
// encoded escape out of the folder, or a symbolic link that leads outside it is refused.
// No I/O beyond reading the asked file, so the rules are tested on their own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rummy::rank {

struct FileAnswer {
  int status = 200;
  std::string contentType;  // of the file, or of the JSON error text
  std::string body;         // the file, or the JSON error text
};

class StaticFiles {
 public:
  // Throws std::invalid_argument when `root` is not a readable folder.
  explicit StaticFiles(const std::string& root);

  // A GET or HEAD request's target (origin form; the query is ignored). A folder answers with
  // its index.html. HEAD gets the same answer; the caller leaves the body out.
  FileAnswer Answer(std::string_view method, std::string_view target) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;  // canonical
};

// The content type for a file name, by its extension; application/octet-stream when unknown.
std::string_view ContentTypeOf(std::string_view fileName);

}  // namespace rummy::rank
