// Starting the game as a player elsewhere would: from a folder of the test's choosing, an
// executable of its choosing (an installed copy), with command-line arguments. Also the
// temporary folders these tests work in, and the main menu's title check.
#pragma once

#include <stdlib.h>

#include <string>
#include <vector>

#include "e2e.h"

namespace e2e {

inline bool StartIn(Game* g, const std::string& dir, const std::string& exe,
                    const std::vector<std::string>& args = {}) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  g->pid = fork();
  if (g->pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<char*> argv = {const_cast<char*>("farvane")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  g->out = fds[0];
  return g->pid > 0;
}

// A new empty folder under /tmp, removed with everything in it when the test ends.
struct TempDir {
  std::string path;
  TempDir() {
    char pattern[] = "/tmp/farvane_test_XXXXXX";
    path = mkdtemp(pattern) ? pattern : "";
  }
  ~TempDir() {
    if (!path.empty()) Run("rm -rf '" + path + "'");
  }
};

// The main menu's title in full screen on the 1920 x 1080 test screen: drawn letters light
// part of its band; an untextured box would light all of it, a missing one none.
inline void ExpectTitle(const Screenshot& s) {
  const int lit = s.Lit(210, 75, 1710, 255), area = 1500 * 180;
  EXPECT_GT(lit, 5000) << "the title is not on screen";
  EXPECT_LT(lit, area * 9 / 10) << "the title is a bare box";
}

}  // namespace e2e
