// A small file system of a test's own: a tmpfs of a few pages, mounted in a mount namespace
// that belongs to the test's process alone, so that nothing outside sees it and it goes away
// with the process. It can fill up (a full disk) and be made read-only, which stops writes by
// root as well, where taking away write rights does not.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "tests/platform/TestWorld.h"

namespace testing_support {

class ScratchMount {
 public:
  // A mounted tmpfs of `bytes`, or none with `why` set when this process may not mount (a
  // user without the rights and without user namespaces).
  static std::unique_ptr<ScratchMount> Make(std::size_t bytes, std::string& why) {
    if (!EnterOwnMountNamespace(why)) return nullptr;
    std::unique_ptr<ScratchMount> mount(new ScratchMount(TemporaryPath("fs")));
    std::filesystem::create_directories(mount->dir_);
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", mount->dir_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why = std::string("mounting a tmpfs: ") + std::strerror(errno);
      return nullptr;
    }
    mount->mounted_ = true;
    return mount;
  }

  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;
  ~ScratchMount() {
    if (!mounted_) return;
    ::umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(dir_).parent_path(), ec);
  }

  const std::string& dir() const { return dir_; }
  std::string File(const std::string& name) const { return dir_ + "/" + name; }

  // Writes a filler file until no byte more fits.
  void Fill() const {
    std::ofstream filler(File("filler"), std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
    filler.clear();
    for (int i = 0; i < 4096 && filler.put('f'); ++i) filler.flush();
  }

  bool MakeReadOnly() const {
    return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  explicit ScratchMount(std::string dir) : dir_(std::move(dir)) {}

  // Root gets a mount namespace of its own directly; another user through a user namespace in
  // which it is root. Mounts made afterwards do not travel back to the machine's namespace.
  static bool EnterOwnMountNamespace(std::string& why) {
    static std::optional<std::string> failure;
    static bool entered = false;
    if (entered) return true;
    if (failure) {
      why = *failure;
      return false;
    }
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        failure = std::string("no mount namespace: ") + std::strerror(errno);
        why = *failure;
        return false;
      }
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      failure = std::string("cannot make the mounts private: ") + std::strerror(errno);
      why = *failure;
      return false;
    }
    entered = true;
    return true;
  }

  std::string dir_;
  bool mounted_ = false;
};

}  // namespace testing_support
