// The page's files beside the world rank: what is answered from the folder, what is refused
// (steps out of it by "..", by escapes, by symbolic links), the content types the browser needs,
// and the same through the running server, with the score path still the service's.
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

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// site/ holds the page; secret.txt lies beside it, outside the folder.
struct Site {
  TempDir dir;
  fs::path root = dir.path / "site";
  Site() {
    Write(root / "index.html", "<!doctype html>page");
    Write(root / "rummy.wasm", std::string("\0asm", 4));
    Write(root / "rummy.js", "script");
    Write(root / "docs" / "index.html", "docs");
    Write(root / "space name.txt", "spaced");
    Write(dir.path / "secret.txt", "secret");
    Write(dir.path / "sitemap" / "x.txt", "sibling");
    fs::create_symlink(dir.path / "secret.txt", root / "leak.txt");
    fs::create_symlink(dir.path, root / "up");
    fs::create_symlink(root / "rummy.js", root / "alias.js");
  }
};

struct Case {
  const char* target;
  int status;
  const char* body;  // expected body for 200
};

TEST(StaticFiles, AnswersFilesInsideTheFolderAndRefusesEverythingElse) {
  Site site;
  StaticFiles files(site.root.string());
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
  };
  for (const Case& c : cases) {
    const FileAnswer answer = files.Answer("GET", c.target);
    EXPECT_EQ(answer.status, c.status) << c.target;
    if (c.body) {
      EXPECT_EQ(answer.body, c.body) << c.target;
    } else {
      EXPECT_EQ(answer.body.find("secret"), std::string::npos) << c.target;
      EXPECT_EQ(answer.contentType, "application/json") << c.target;
    }
  }
}

TEST(StaticFiles, OnlyReadsAndNamesTheTypesTheBrowserChecks) {
  Site site;
  StaticFiles files(site.root.string());
  EXPECT_EQ(files.Answer("HEAD", "/rummy.wasm").status, 200);
  for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS"}) EXPECT_EQ(files.Answer(method, "/").status, 405) << method;
  const std::pair<const char*, const char*> types[] = {
      {"rummy.wasm", "application/wasm"},       {"index.html", "text/html; charset=utf-8"},
      {"rummy.js", "text/javascript; charset=utf-8"}, {"page.CSS", "text/css; charset=utf-8"},
      {"rummy.data", "application/octet-stream"}, {"shot.png", "image/png"},
      {"noextension", "application/octet-stream"}, {"dir.d/file", "application/octet-stream"},
  };
  for (const auto& [name, type] : types) EXPECT_EQ(ContentTypeOf(name), type) << name;
  EXPECT_THROW(StaticFiles((site.root / "index.html").string()), std::invalid_argument);
  EXPECT_THROW(StaticFiles((site.dir.path / "none").string()), std::invalid_argument);
}

TEST(StaticFiles, TheServerHostsThePageAndTheRankOnOneAddress) {
  Site site;
  ServerOptions options;
  options.listen = {"127.0.0.1"};
  options.port = 0;
  options.webRoot = site.root.string();
  std::vector<std::unique_ptr<RankStore>> stores;
  stores.push_back(std::make_unique<SqliteStore>(site.dir.File("rank.sqlite3")));
  RankServer server(options, std::move(stores));
  server.Start();

  const Response page = Get(server.Port(), "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<!doctype html>page");
  EXPECT_NE(page.head.find("Content-Type: text/html; charset=utf-8"), std::string::npos) << page.head;

  const Response wasm = Get(server.Port(), "/rummy.wasm");
  EXPECT_EQ(wasm.status, 200);
  EXPECT_NE(wasm.head.find("Content-Type: application/wasm"), std::string::npos) << wasm.head;

  const Response head = Request(server.Port(), "HEAD", "/rummy.js");
  EXPECT_EQ(head.status, 200);
  EXPECT_NE(head.head.find("Content-Length: 6"), std::string::npos) << head.head;
  EXPECT_TRUE(head.body.empty());

  EXPECT_EQ(Get(server.Port(), "/%2e%2e/secret.txt").status, 403);
  EXPECT_EQ(Get(server.Port(), "/leak.txt").status, 403);
  EXPECT_EQ(Ask(server.Port(), 7, 30), (Ranked{0, 0, 1}));  // the service's path is not a file
}

}  // namespace
}  // namespace rummy::rank
