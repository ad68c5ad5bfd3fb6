// Helpers for the end-to-end tests: start the built game, read what it prints, drive it with
// xdotool, take screenshots. Each step is bounded in time; a hung game is killed.
#pragma once

#include <png.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

struct Game {
  pid_t pid = -1;
  int out = -1;  // the read end of the game's standard output
  std::string output;
  int status = -1;
};

inline void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Starts farvane in the run folder with extra environment: "NAME=value" sets, "NAME" unsets.
inline bool Start(Game* g, const std::vector<std::string>& env = {}) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  g->pid = fork();
  if (g->pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (chdir(FARVANE_RUN_DIR) != 0) _exit(127);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const std::string& e : env) {
      if (e.find('=') == std::string::npos) unsetenv(e.c_str());
      else putenv(strdup(e.c_str()));
    }
    execl(FARVANE_EXE, "farvane", (char*)nullptr);
    _exit(127);
  }
  close(fds[1]);
  g->out = fds[0];
  return g->pid > 0;
}

// Reads what the game printed so far (non-blocking).
inline const std::string& Output(Game* g) {
  char buf[4096];
  for (;;) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(g->out, &set);
    timeval tv = {0, 0};
    if (select(g->out + 1, &set, nullptr, nullptr, &tv) <= 0) break;
    const ssize_t n = read(g->out, buf, sizeof buf);
    if (n <= 0) break;
    g->output.append(buf, (size_t)n);
  }
  return g->output;
}

// Waits up to `seconds` for the game to end. Returns true with g->status set once it has.
inline bool Ended(Game* g, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    int status;
    Output(g);
    if (waitpid(g->pid, &status, WNOHANG) == g->pid) {
      Output(g);
      g->status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      g->pid = -1;
      return true;
    }
    Sleep(0.05);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// Waits up to `seconds` for the game to end; kills it if it does not. Returns its exit status.
inline int Wait(Game* g, double seconds) {
  if (Ended(g, seconds)) return g->status;
  kill(g->pid, SIGKILL);
  waitpid(g->pid, nullptr, 0);
  g->pid = -1;
  return -1;
}

inline bool Running(Game* g) {
  int status;
  return g->pid > 0 && waitpid(g->pid, &status, WNOHANG) == 0;
}

inline int Run(const std::string& command) { return std::system(command.c_str()); }

// The window of the game started last; keys go to it.
inline std::string& CurrentWindow() {
  static std::string window;
  return window;
}

// Waits until this game's own window is on screen (its process and its title "Farvane"), so
// that a window left by an earlier game is never taken for it.
inline bool WaitForWindow(Game* g, double seconds) {
  const std::string search = "xdotool search --all --onlyvisible --pid " + std::to_string(g->pid) +
                             " --name '^Farvane$' 2>/dev/null";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline && kill(g->pid, 0) == 0) {
    FILE* found = popen(search.c_str(), "r");
    char id[64] = {0};
    const bool any = found && fgets(id, sizeof(id), found) != nullptr;
    if (found) pclose(found);
    if (any) {
      CurrentWindow() = std::to_string(strtoul(id, nullptr, 10));
      return true;
    }
    Sleep(0.05);
  }
  return false;
}

// Gives the keyboard to the game's window and waits until it has it.
inline std::string FocusCommand() {
  return "xdotool windowfocus --sync " + CurrentWindow() + " >/dev/null 2>&1; ";
}

// Held for a tenth of a second, as a hand would: a press and release between two input samples
// is not seen at all.
inline void Key(const char* key) {
  Run(FocusCommand() + "xdotool keydown " + key + "; sleep 0.1; xdotool keyup " + key);
}

// Presses Escape until the game ends, however long its logos take on a busy machine: on the
// splash a press skips a logo, on the main menu it ends the program. Returns the exit status,
// or -1 (and the game is killed) if it still runs after `seconds`.
inline int EscapeUntilEnded(Game* g, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    Key("Escape");
    if (Ended(g, 1.0)) return g->status;
  }
  return Wait(g, 0.0);
}

struct Screenshot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  unsigned Pixel(int x, int y) const {
    const unsigned char* p = &rgba[((size_t)y * width + x) * 4];
    return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
  }
  // How many pixels of the rectangle are brighter than a dim grey.
  int Lit(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned c = Pixel(x, y);
        if (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) > 90) ++n;
      }
    return n;
  }
};

// The whole screen, saved as `path` for a person to look at, and decoded.
inline bool Capture(const std::string& path, Screenshot* shot) {
  if (Run("import -window root '" + path + "' 2>/dev/null") != 0) return false;
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  shot->width = (int)image.width;
  shot->height = (int)image.height;
  shot->rgba.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, shot->rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// Full screen on the 1920 x 1080 test display: world units (camera at the origin) to screen
// pixels.
inline int ScreenX(double x) { return (int)((x + 640) * 1.5); }
inline int ScreenY(double y) { return (int)((360 - y) * 1.5); }

// Waits for the game's window, then skips the logos until the main menu's title is on screen,
// however long the logos take on a busy machine. True while the game runs on the main menu.
inline bool ReachMainMenu(Game* g) {
  if (!WaitForWindow(g, 10.0)) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && Running(g)) {
    Key("space");
    Screenshot screen;
    if (Capture("e2e_main_menu_reached.png", &screen) &&
        screen.Lit(ScreenX(-500), ScreenY(310), ScreenX(500), ScreenY(190)) > 5000) {
      return true;
    }
  }
  return false;
}

inline bool StartAtMainMenu(Game* g) { return Start(g) && ReachMainMenu(g); }

}  // namespace e2e
