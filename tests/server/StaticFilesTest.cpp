// The page's files beside the world rank: what is answered from the folder, what is refused
// (steps out of it by "..", by escapes, by symbolic links; dotfiles), the content types the
// browser needs, what the browser's cache is told (ETag, 304, hashed names), ranges and the
// precompressed siblings, and the same through the running server, with the score path still
// the service's and large files streamed.
#include "server/StaticFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "server/RankServer.h"
#include "server/SqliteStore.h"
#include "tests/server/ServerTestSupport.h"

namespace rummy::rank {
namespace {

using namespace rank_test;
namespace fs = std::filesystem;

// Parent folders are made first, so a test can name a nested path directly. Binary mode keeps
// every byte as given, and the temporary stream closes at the end of the statement, so the file is
// complete on return.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// site/ holds the page; secret.txt lies beside it, outside the folder.
struct Site {
  // Declared before root, because members are initialized in that order and root is built from
  // dir.path.
  TempDir dir;
  fs::path root = dir.path / "site";
  Site() {
    Write(root / "index.html", "<!doctype html>page");
    // The length is passed explicitly because a string made from the bare literal would end at the
    // leading NUL and be empty.
    Write(root / "rummy.wasm", std::string("\0asm", 4));
    // Later tests count on these six bytes: a HEAD must announce a length of 6, and bytes 1-3 must
    // be "cri".
    Write(root / "rummy.js", "script");
    Write(root / "docs" / "index.html", "docs");
    Write(root / "space name.txt", "spaced");
    // Files that must not be served hold the word "secret", which the refusal checks search for in
    // the answer.
    Write(root / ".env", "secret");
    Write(root / ".git" / "config", "secret");
    Write(root / "docs" / ".hidden" / "x.txt", "secret");
    Write(dir.path / "secret.txt", "secret");
    // "sitemap" starts with "site", so comparing path strings by prefix alone would wrongly take
    // it for part of the folder.
    Write(dir.path / "sitemap" / "x.txt", "sibling");
    fs::create_symlink(dir.path / "secret.txt", root / "leak.txt");
    fs::create_symlink(dir.path, root / "up");
    fs::create_symlink(root / "rummy.js", root / "alias.js");
    // The link and its target are both inside the folder, so this case needs the hidden-name rule
    // applied to where the link leads, not just to the name requested.
    fs::create_symlink(root / ".env", root / "env.txt");
  }
};

// The conditional, range and coding fields stay at their defaults, so a test sets only the one it
// is about.
FileRequest GetOf(const std::string& target) {
  FileRequest request;
  request.method = "GET";
  request.target = target;
  return request;
}

// An answer with its bytes read from the file (or its error text).
struct Read {
  FileAnswer answer;
  std::string body;
  // An absent header reads as "", which lets the case tables write "" for "not sent". Where
  // absence itself matters, the tests compare the answer's own pointer with nullptr.
  std::string Header(std::string_view name) const {
    const std::string* value = answer.Header(name);
    return value ? *value : "";
  }
};

Read Fetch(const StaticFiles& files, const FileRequest& request) {
  Read read{files.Answer(request), {}};
  read.body = read.answer.body;
  // An answer that carries a file gives an offset and a length instead of bytes. Reading just that
  // part makes a range answer comparable as plain text, while an answer without a file keeps its
  // error text.
  if (read.answer.file) {
    read.body.clear();
    // EXPECT, not ASSERT: the ASSERT macros return without a value, which a function returning
    // Read can't do.
    EXPECT_TRUE(read.answer.file->Read(read.answer.offset, read.answer.length, read.body));
  }
  return read;
}

struct Case {
  const char* target;
  int status;
  const char* body;  // expected body for 200
};

TEST(StaticFiles, AnswersFilesInsideTheFolderAndRefusesEverythingElse) {
  Site site;
  StaticFiles files(site.root.string());
  // The statuses follow a split. Steps such as ".." or ".", bad escapes, and links leading outside
  // give 403, while hidden names give 404 just like a missing file. Escapes are judged by what
  // they decode to: "/%2e%2e/" is "/../" and so 403, "/%2egit/config" is "/.git/config" and so
  // 404.
  const Case cases[] = {
      {"/", 200, "<!doctype html>page"},
      {"/index.html", 200, "<!doctype html>page"},
      {"/index.html?autoplay&seed=5", 200, "<!doctype html>page"},
      {"/docs/", 200, "docs"},
      {"/docs", 200, "docs"},
      {"/space%20name.txt", 200, "spaced"},
      {"//rummy.js", 200, "script"},
      {"/alias.js", 200, "script"},  // a link that stays inside
      {"/missing.js", 404, nullptr},
      {"/../secret.txt", 403, nullptr},
      {"/docs/../../secret.txt", 403, nullptr},
      {"/%2e%2e/secret.txt", 403, nullptr},
      {"/%2E%2E%2fsecret.txt", 403, nullptr},
      {"/..%5csecret.txt", 403, nullptr},
      {"/./index.html", 403, nullptr},
      {"/index.html%00.js", 403, nullptr},
      {"/%zz", 403, nullptr},
      {"/leak.txt", 403, nullptr},         // a link out of the folder
      {"/up/secret.txt", 403, nullptr},    // a link to a folder outside
      {"/../sitemap/x.txt", 403, nullptr},  // a sibling whose name begins like the folder's
      {"relative.txt", 403, nullptr},
      {"/.env", 404, nullptr},                // dotfiles and hidden folders are not found
      {"/.git/config", 404, nullptr},
      {"/%2egit/config", 404, nullptr},
      {"/docs/.hidden/x.txt", 404, nullptr},
      {"/env.txt", 404, nullptr},             // nor reached by a link inside the folder
  };
  for (const Case& c : cases) {
    const Read read = Fetch(files, GetOf(c.target));
    EXPECT_EQ(read.answer.status, c.status) << c.target;
    if (c.body) {
      EXPECT_EQ(read.body, c.body) << c.target;
    } else {
      // With no file attached, the body here is the error text, so this also checks that the
      // message doesn't quote a protected file's content.
      EXPECT_EQ(read.body.find("secret"), std::string::npos) << c.target;
      EXPECT_EQ(read.Header("Content-Type"), "application/json") << c.target;
    }
  }
}

TEST(StaticFiles, OnlyReadsAndNamesTheTypesTheBrowserChecks) {
  Site site;
  StaticFiles files(site.root.string());
  // HEAD must get the status a GET would; the methods in the loop below get 405 even for a path
  // that exists.
  FileRequest head = GetOf("/rummy.wasm");
  head.method = "HEAD";
  EXPECT_EQ(files.Answer(head).status, 200);
  for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS"}) {
    FileRequest other = GetOf("/");
    other.method = method;
    EXPECT_EQ(files.Answer(other).status, 405) << method;
  }
  // "page.CSS" needs the extension matched without regard to case. In "dir.d/file" the dot belongs
  // to the folder, so the file counts as having no extension and gets the general binary type.
  // Browsers compile WebAssembly from a stream only when it is sent as application/wasm.
  const std::pair<const char*, const char*> types[] = {
      {"rummy.wasm", "application/wasm"},       {"index.html", "text/html; charset=utf-8"},
      {"rummy.js", "text/javascript; charset=utf-8"}, {"page.CSS", "text/css; charset=utf-8"},
      {"rummy.data", "application/octet-stream"}, {"shot.png", "image/png"},
      {"noextension", "application/octet-stream"}, {"dir.d/file", "application/octet-stream"},
  };
  for (const auto& [name, type] : types) EXPECT_EQ(ContentTypeOf(name), type) << name;
  // A root that is a plain file, or that doesn't exist, has to fail at construction rather than at
  // the first request.
  EXPECT_THROW(StaticFiles((site.root / "index.html").string()), std::invalid_argument);
  EXPECT_THROW(StaticFiles((site.dir.path / "none").string()), std::invalid_argument);
}

TEST(StaticFiles, TheBrowsersCopyIsRevalidatedByTagOrDate) {
  Site site;
  StaticFiles files(site.root.string());
  // The tag and date come from a real first answer, so the cases below don't depend on how either
  // is made up, only on the tag being a strong one that "W/" can be put before.
  const Read first = Fetch(files, GetOf("/rummy.js"));
  const std::string etag = first.Header("ETag"), modified = first.Header("Last-Modified");
  ASSERT_FALSE(etag.empty());
  ASSERT_FALSE(modified.empty());
  // "no-cache" lets the browser store the file but makes it ask again before each use, which is
  // what brings the conditional requests below.
  EXPECT_EQ(first.Header("Cache-Control"), "no-cache");
  struct Conditional {
    std::string ifNoneMatch, ifModifiedSince;
    int status;
  };
  // The two rows with the real date show the precedence: alone it gives 304, but beside a tag that
  // doesn't match it is ignored and the file is sent again.
  const Conditional cases[] = {
      {etag, "", 304},
      {"W/" + etag, "", 304},                           // a weak copy of the same tag
      {"\"other\", " + etag, "", 304},                 // one of a list
      {"*", "", 304},
      {"\"other\"", "", 200},
      {"\"other\"", modified, 200},                     // the tag decides where it is given
      {"", modified, 304},
      {"", "Thu, 01 Jan 1970 00:00:01 GMT", 200},       // changed since
      {"", "yesterday", 200},                           // a date that does not read
  };
  for (const Conditional& c : cases) {
    FileRequest request = GetOf("/rummy.js");
    request.ifNoneMatch = c.ifNoneMatch;
    request.ifModifiedSince = c.ifModifiedSince;
    const FileAnswer answer = files.Answer(request);
    EXPECT_EQ(answer.status, c.status) << c.ifNoneMatch << " / " << c.ifModifiedSince;
    // A 304 carries no file to send, yet must repeat the tag so the browser knows which copy it
    // may keep.
    if (c.status == 304) {
      EXPECT_EQ(answer.file, nullptr);
      EXPECT_EQ(*answer.Header("ETag"), etag);
    }
  }
  // A changed file has another tag.
  fs::last_write_time(site.root / "rummy.js", fs::last_write_time(site.root / "rummy.js") + std::chrono::seconds(5));
  // Only the modification time moved and the content is the same, so the tag has to depend on that
  // time. The same StaticFiles object answers, so it must notice the change without being rebuilt.
  FileRequest request = GetOf("/rummy.js");
  request.ifNoneMatch = etag;
  EXPECT_EQ(files.Answer(request).status, 200);
}

TEST(StaticFiles, ASingleRangeIsAnsweredAndOneBeyondTheEndRefused) {
  Site site;
  // Each digit equals its own offset, so the expected bodies can be read straight off the ranges.
  Write(site.root / "digits.txt", "0123456789");
  StaticFiles files(site.root.string());
  const std::string etag = *files.Answer(GetOf("/digits.txt")).Header("ETag");
  struct RangeCase {
    std::string range, ifRange;
    int status;
    const char* body;
    const char* contentRange;
  };
  // Both ends of a range are inclusive, so 0-3 is four bytes. "-3" means the last three, starting
  // at 10 - 3 = 7, and an end of 100 is cut to 9. A start of 10 is already past the last byte,
  // hence 416 with only the size. A backward range or an unknown unit is ignored, and the whole
  // file goes out with 200.
  const RangeCase cases[] = {
      {"bytes=0-3", "", 206, "0123", "bytes 0-3/10"},
      {"bytes=7-", "", 206, "789", "bytes 7-9/10"},
      {"bytes=-3", "", 206, "789", "bytes 7-9/10"},
      {"bytes=8-100", "", 206, "89", "bytes 8-9/10"},
      {"bytes=10-", "", 416, nullptr, "bytes */10"},
      {"bytes=-0", "", 416, nullptr, "bytes */10"},
      {"bytes=0-1,4-5", "", 200, "0123456789", ""},  // several ranges: the whole file
      {"bytes=5-2", "", 200, "0123456789", ""},
      {"lines=0-1", "", 200, "0123456789", ""},
      {"bytes=0-3", etag, 206, "0123", "bytes 0-3/10"},
      {"bytes=0-3", "\"older\"", 200, "0123456789", ""},  // the client's copy changed: all of it
  };
  for (const RangeCase& c : cases) {
    FileRequest request = GetOf("/digits.txt");
    request.range = c.range;
    request.ifRange = c.ifRange;
    const Read read = Fetch(files, request);
    EXPECT_EQ(read.answer.status, c.status) << c.range;
    if (c.body) {
      EXPECT_EQ(read.body, c.body) << c.range;
    }
    // Checked on every row: a 200 must not carry the header at all, which reads as "" here.
    EXPECT_EQ(read.Header("Content-Range"), c.contentRange) << c.range;
  }
}

TEST(StaticFiles, APrecompressedSiblingGoesToClientsThatTakeItsCoding) {
  Site site;
  // The siblings hold different text instead of real compressed data, so the body alone tells
  // which file was chosen.
  Write(site.root / "rummy.js.br", "brotli");
  Write(site.root / "rummy.js.gz", "gzipped");
  Write(site.root / "only.js.gz", "gzipped alone");
  StaticFiles files(site.root.string());
  struct Coding {
    const char* target;
    const char* acceptEncoding;
    const char* body;
    const char* contentEncoding;
  };
  // The server's own preference decides, not the client's order: br wins although gzip is listed
  // first. "br;q=0" rules br out, so gzip is taken at 0.5, and "*" accepts any coding and so gets
  // br.
  const Coding cases[] = {
      {"/rummy.js", "gzip, deflate, br", "brotli", "br"},
      {"/rummy.js", "gzip", "gzipped", "gzip"},
      {"/rummy.js", "br;q=0, gzip;q=0.5", "gzipped", "gzip"},
      {"/rummy.js", "*", "brotli", "br"},
      {"/rummy.js", "identity", "script", ""},
      {"/rummy.js", "", "script", ""},
  };
  for (const Coding& c : cases) {
    FileRequest request = GetOf(c.target);
    request.acceptEncoding = c.acceptEncoding;
    const Read read = Fetch(files, request);
    EXPECT_EQ(read.body, c.body) << c.acceptEncoding;
    EXPECT_EQ(read.Header("Content-Encoding"), c.contentEncoding) << c.acceptEncoding;
    // Expected on the uncompressed answers too, since a shared cache must know that another client
    // could get other bytes for the same address.
    EXPECT_EQ(read.Header("Vary"), "Accept-Encoding") << c.acceptEncoding;
    // The type describes the script itself, not the .br or .gz file that was read.
    EXPECT_EQ(read.Header("Content-Type"), "text/javascript; charset=utf-8") << c.acceptEncoding;
  }
  FileRequest brotli = GetOf("/rummy.js"), plain = GetOf("/rummy.js");
  brotli.acceptEncoding = "br";
  // With one tag for both, a cache holding the compressed bytes could have them confirmed as the
  // plain ones.
  EXPECT_NE(*files.Answer(brotli).Header("ETag"), *files.Answer(plain).Header("ETag"));
  EXPECT_EQ(files.Answer(GetOf("/index.html")).Header("Vary"), nullptr);  // nothing beside it
  FileRequest alone = GetOf("/only.js");
  alone.acceptEncoding = "gzip";
  EXPECT_EQ(files.Answer(alone).status, 404);  // a sibling stands in for a file, not for none
}

TEST(StaticFiles, NamesWithAContentHashAreCachedForGood) {
  Site site;
  Write(site.root / "rummy.3fa9c2d1.wasm", "wasm");
  StaticFiles files(site.root.string());
  // The age is one year, 365 * 86400 seconds. It can be that long because changed content would
  // get a new hash and so a new name, whereas "/" keeps its name and must be asked for again.
  EXPECT_EQ(*files.Answer(GetOf("/rummy.3fa9c2d1.wasm")).Header("Cache-Control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(*files.Answer(GetOf("/")).Header("Cache-Control"), "no-cache");
  // Eight and sixteen hex digits between dots count as a hash, in either case, but seven don't.
  // One non-hex character spoils it, and so does having no name before the hash.
  const std::pair<const char*, bool> names[] = {
      {"rummy.3fa9c2d1.wasm", true}, {"a.0123456789abcdef.js", true}, {"rummy.3FA9C2D1.js", true},
      {"rummy.3fa9c2d.wasm", false},  // 7 digits
      {"rummy.3fa9c2dz.wasm", false}, {"rummy.wasm", false}, {"index.html", false}, {".3fa9c2d1.js", false},
      {"service-worker.js", false},
  };
  for (const auto& [name, hashed] : names) EXPECT_EQ(HasContentHash(name), hashed) << name;
}

// A running server with the site's page, on a free loopback port.
std::unique_ptr<RankServer> Serve(const Site& site) {
  ServerOptions options;
  options.listen = {"127.0.0.1"};
  // Port 0 lets the system choose a free port; the tests ask the server for the number it got.
  options.port = 0;
  options.webRoot = site.root.string();
  std::vector<std::unique_ptr<RankStore>> stores;
  // The database lies in the temporary folder beside the site root, so it isn't among the files
  // being served.
  stores.push_back(std::make_unique<SqliteStore>(site.dir.File("rank.sqlite3")));
  auto server = std::make_unique<RankServer>(options, std::move(stores));
  server->Start();
  return server;
}

TEST(StaticFiles, TheServerHostsThePageAndTheRankOnOneAddress) {
  Site site;
  // Declared after site, so the server is destroyed before the folder it serves from.
  const auto running = Serve(site);
  RankServer& server = *running;

  const Response page = Get(server.Port(), "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<!doctype html>page");
  EXPECT_NE(page.head.find("Content-Type: text/html; charset=utf-8"), std::string::npos) << page.head;

  const Response wasm = Get(server.Port(), "/rummy.wasm");
  EXPECT_EQ(wasm.status, 200);
  EXPECT_NE(wasm.head.find("Content-Type: application/wasm"), std::string::npos) << wasm.head;

  const Response head = Request(server.Port(), "HEAD", "/rummy.js");
  EXPECT_EQ(head.status, 200);
  // HEAD announces the length a GET would have, the six bytes of "script", while sending no body.
  EXPECT_NE(head.head.find("Content-Length: 6"), std::string::npos) << head.head;
  EXPECT_TRUE(head.body.empty());

  EXPECT_EQ(Get(server.Port(), "/%2e%2e/secret.txt").status, 403);
  EXPECT_EQ(Get(server.Port(), "/leak.txt").status, 403);
  EXPECT_EQ(Get(server.Port(), "/.git/config").status, 404);

  // What the browser's cache sends back.
  const size_t tagAt = page.head.find("ETag: ") + 6;
  // "ETag: " is six characters long, so tagAt points at the value, which runs to the end of its
  // header line with its quotes kept, as If-None-Match needs it.
  const std::string etag = page.head.substr(tagAt, page.head.find("\r\n", tagAt) - tagAt);
  const Response unchanged = SendRaw(server.Port(), "GET / HTTP/1.1\r\nIf-None-Match: " + etag + "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(unchanged.status, 304);
  EXPECT_EQ(unchanged.head.find("Content-Length"), std::string::npos) << unchanged.head;
  const Response part = SendRaw(server.Port(), "GET /rummy.js HTTP/1.1\r\nRange: bytes=1-3\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(part.body, "cri");
  const Installation seven(7);  // the service's paths are not files
  EXPECT_EQ(seven.Register(server.Port()).status, 200);
  // The store is new and holds this one installation, so nobody is ahead, there are no points to
  // catch up, and the total is 1.
  EXPECT_EQ(seven.Reported(server.Port(), 30, 1), (Ranked{0, 0, 1}));
}

// A file of many pieces arrives whole and in order, on a kept connection, to a client that
// reads slowly too, and the next request on that connection is answered after it.
TEST(StaticFiles, LargeFilesAreStreamedWholeOnAKeptConnection) {
  Site site;
  // The odd 17 bytes keep the size from being a multiple of any usual buffer size, so the last
  // piece is a short one.
  std::string large(3 * 1024 * 1024 + 17, '\0');
  // The pattern runs through all 256 byte values, NUL and line breaks included, so treating the
  // body as text anywhere on the way would show. It starts 0, 247, 238.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 7919) >> 5);
  Write(site.root / "large.data", large);
  const auto running = Serve(site);
  RankServer& server = *running;

  KeepAliveClient client(server.Port());
  const Response whole = client.Exchange("GET", "/large.data");
  EXPECT_EQ(whole.status, 200);
  // Compared inside EXPECT_TRUE so that a failure prints two sizes instead of megabytes of binary
  // data.
  EXPECT_TRUE(whole.body == large) << "got " << whole.body.size() << " bytes of " << large.size();
  // A byte too many or too few in the first answer would throw off the reading of this one on the
  // same connection. The query makes no difference to which file is found.
  const Response tail = client.Exchange("GET", "/large.data?again");
  EXPECT_TRUE(tail.body == large);
  EXPECT_EQ(client.Exchange("GET", "/rummy.js").body, "script");

  // A slow reader: small receive buffer, pauses between reads.
  const int fd = Connect(server.Port());
  const int small = 32768;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  // The range leaves 3145745 - 1000000 = 2145745 bytes to send. "Connection: close" matters
  // because the loop below reads until the server ends the connection.
  const std::string request = "GET /large.data HTTP/1.1\r\nRange: bytes=1000000-\r\nConnection: close\r\n\r\n";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string text;
  char buffer[65536];
  for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
    text.append(buffer, static_cast<size_t>(got));
    // The pauses cover only the first 200000 bytes: enough for the sender to get ahead of the
    // reader and have to wait, without slowing the rest of the test.
    if (text.size() < 200000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  close(fd);
  const Response part = Parse(text);
  EXPECT_EQ(part.status, 206);
  // The offset within the file must hold across all the waits, so the bytes are compared with the
  // tail of the original and not just counted.
  EXPECT_TRUE(part.body == large.substr(1000000)) << "got " << part.body.size();
}

}  // namespace
}  // namespace rummy::rank
