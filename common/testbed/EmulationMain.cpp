// main() of the emulation tests. The umockdev preload library must be loaded
// when the process starts, so a test started without it (by CTest, by hand,
// or for listing its tests) starts itself again with it in LD_PRELOAD.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kPreload = "libumockdev-preload.so.0";

bool preloadRequested() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload != nullptr && std::strstr(preload, "libumockdev-preload") != nullptr;
}

void restartUnderPreload(char** argv) {
  std::string preload = kPreload;
  if (const char* old = std::getenv("LD_PRELOAD"); old != nullptr && *old != '\0') preload += std::string(":") + old;
  setenv("LD_PRELOAD", preload.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
  // The preload library then precedes the AddressSanitizer runtime, which
  // ASan refuses unless told that this is intended.
  std::string asan = "verify_asan_link_order=0";
  if (const char* old = std::getenv("ASAN_OPTIONS"); old != nullptr && *old != '\0') asan = std::string(old) + ":" + asan;
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
#endif
  execv("/proc/self/exe", argv);
  std::fprintf(stderr, "cannot restart under %s: %s\n", kPreload, std::strerror(errno));
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (!preloadRequested()) restartUnderPreload(argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
