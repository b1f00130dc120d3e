#pragma once
// A small tmpfs a test mounts, for disks that are full or read-only. Tests that need one skip
// when the system refuses mounting. The mount is made in a mount namespace of the test's own
// (each test runs in a process of its own), so it never outlives the test, even when it crashes.

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace kubrant::support {

// Without root, a user namespace of our own may still let this process mount (it holds no
// threads, which unshare needs).
inline bool EnterOwnMountNamespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  auto write = [](const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
  };
  write("/proc/self/setgroups", "deny");
  if (!write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
    return false;
  }
  return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// As root: a mount namespace of our own without a user namespace.
inline bool EnterPrivateMountNamespace() {
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

class TmpfsMount {
 public:
  TmpfsMount(const std::filesystem::path& at, const char* options) : at_(at) {
    std::filesystem::create_directories(at);
    int result = -1;
    errno = EPERM;
    if (::geteuid() == 0 && EnterPrivateMountNamespace()) {
      result = ::mount("kubrant-test", at.c_str(), "tmpfs", 0, options);
    }
    if (result != 0 && errno == EPERM && ::geteuid() != 0 && EnterOwnMountNamespace()) {
      result = ::mount("kubrant-test", at.c_str(), "tmpfs", 0, options);
    }
    if (result == 0) {
      mounted_ = true;
    } else {
      why_ = std::strerror(errno);
    }
  }
  ~TmpfsMount() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool Mounted() const { return mounted_; }
  // Why mounting failed, for the skip message.
  const std::string& Why() const { return why_; }
  bool MakeReadOnly() {
    return ::mount("kubrant-test", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace kubrant::support
