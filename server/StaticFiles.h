// The files of the game's web page, served read-only from one folder beside the world rank
// (rummy-rank-server --web DIR), so that one process and one origin host both. Only regular
// files inside the folder are answered: a target with ".." or "." segments, a broken or
// encoded escape out of the folder, or a symbolic link that leads outside it is refused, and
// dotfiles and hidden folders (".env", ".git/config") are not found.
//
// What an answer holds besides the file: ETag and Last-Modified with 304 for a conditional
// request that the browser's copy still matches, a single byte range (206, or 416 beyond the
// end), the precompressed sibling "X.br" or "X.gz" where the client takes that coding, and a
// cache policy by name: a name with a content hash ("rummy.3fa9c2d1.wasm") never changes and is
// kept for good, everything else is revalidated at each use.
//
// Answer() opens and examines the file but reads none of it: the bytes are read in pieces
// (OpenFile::Read) by whoever sends them, so no answer holds a whole file in memory. Both run
// on the server's disk threads, never on an event loop. No other I/O, so the rules are tested
// on their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rummy::rank {

// What of a request decides its file answer; a header's value is empty when it is absent.
struct FileRequest {
  std::string method, target;
  std::string range, ifRange, ifNoneMatch, ifModifiedSince, acceptEncoding;
};

// A file opened for an answer; closed when the last answer sending it is done.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  // Appends `size` bytes from `offset` to `out`; false when they cannot all be read (an error,
  // or a file that was cut shorter since it was opened).
  bool Read(uint64_t offset, size_t size, std::string& out) const;

 private:
  int fd_;
};

struct FileAnswer {
  int status = 200;
  // The headers besides Content-Length and Connection, in the order sent.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;                       // the JSON error text; a file's bytes come from `file`
  std::shared_ptr<const OpenFile> file;   // 200 and 206 only
  uint64_t offset = 0, length = 0;        // the bytes of `file` that the answer carries

  uint64_t ContentLength() const { return file ? length : body.size(); }
  // The value of a header, or nullptr (names compared as given).
  const std::string* Header(std::string_view name) const;
};

class StaticFiles {
 public:
  // Throws std::invalid_argument when `root` is not a readable folder.
  explicit StaticFiles(const std::string& root);

  // A GET or HEAD request (origin-form target; the query is ignored). A folder answers with its
  // index.html. HEAD gets the same answer; the caller leaves the body out.
  FileAnswer Answer(const FileRequest& request) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;  // canonical
};

// The content type for a file name, by its extension; application/octet-stream when unknown.
std::string_view ContentTypeOf(std::string_view fileName);

// "name.<8 or more hex digits>.ext": a name that changes whenever the content does.
bool HasContentHash(std::string_view fileName);

}  // namespace rummy::rank
