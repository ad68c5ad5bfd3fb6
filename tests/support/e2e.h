// Helpers for the end-to-end tests: start the built game, read what it prints, drive it with
// xdotool, take screenshots. Each step is bounded in time; a hung game is killed.
#pragma once

#include <errno.h>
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

// Held as a hand would: a press and release between two input samples is not seen at all,
// and on a busy machine a frame takes longer than a quick tap.
inline void Key(const char* key) {
  Run(FocusCommand() + "xdotool keydown " + key + "; sleep 0.3; xdotool keyup " + key);
}

// Waits up to `seconds` for the game to have printed `text`.
inline bool Printed(Game* g, const std::string& text, double seconds = 30.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Output(g).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Sleep(0.05);
  }
  return true;
}

// Holds `key` until the game ends, for at most `seconds`: one press, however long a frame
// takes. Returns the exit status, or -1 (and the game is killed) if it still runs.
inline int HoldUntilEnded(Game* g, const char* key, double seconds = 10.0) {
  Run(FocusCommand() + "xdotool keydown " + key);
  const bool ended = Ended(g, seconds);
  Run(std::string("xdotool keyup ") + key);
  return ended ? g->status : Wait(g, 0.0);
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

// Full screen on the 1920 x 1080 test display: world units (camera at the origin) to screen
// pixels.
inline int ScreenX(double x) { return (int)((x + 640) * 1.5); }
inline int ScreenY(double y) { return (int)((360 - y) * 1.5); }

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
  // Lit pixels inside a rectangle given by its centre and size in window units.
  int LitAt(double cx, double cy, double w, double h) const {
    return Lit(ScreenX(cx - w / 2), ScreenY(cy + h / 2), ScreenX(cx + w / 2), ScreenY(cy - h / 2));
  }
};

// The pause overlay's title and Resume game over the level darkened from how `play` shows it.
inline bool PauseOverlayOver(const Screenshot& s, const Screenshot& play) {
  return s.LitAt(0, 240, 483, 106) > 3000 && s.LitAt(0, 50, 434, 50) > 2000 &&
         s.LitAt(-500, 0, 200, 400) < play.LitAt(-500, 0, 200, 400) / 3 + 200;
}

inline bool Decode(const std::string& path, Screenshot* shot) {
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

// The whole screen, saved as `path` for a person to look at, and decoded.
inline bool Capture(const std::string& path, Screenshot* shot) {
  if (Run("import -window root '" + path + "' 2>/dev/null") != 0) return false;
  return Decode(path, shot);
}

// Takes screenshots until one shows what `seen` looks for, however long the step before takes
// on a busy machine, for at most `seconds`. The last one stays in `shot`, kept as `path`.
template <typename Seen>
inline bool WaitForScreen(const std::string& path, Screenshot* shot, Seen seen,
                          double seconds = 30.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    if (Capture(path, shot) && seen(*shot)) return true;
    Sleep(0.1);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// Points, every third pixel of the whole screen, where two shots differ.
inline int ScreenChanges(const Screenshot& a, const Screenshot& b) {
  if (a.width != 1920 || a.height != 1080 || b.width != 1920 || b.height != 1080) return 0;
  int n = 0;
  for (int y = 0; y < 1080; y += 3)
    for (int x = 0; x < 1920; x += 3) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

// Whether the screen shows the picture the level select leaves up while a level loads,
// stretched over the full screen.
inline bool ShowsLoadingPicture(const Screenshot& s) {
  static Screenshot picture;
  static const bool loaded = Decode("Art Asset/Level/LoadingScreen.png", &picture);
  if (!loaded || s.width != 1920 || s.height != 1080) return false;
  int points = 0, off = 0;
  for (int y = 0; y < 1080; y += 9)
    for (int x = 0; x < 1920; x += 9) {
      const unsigned a = s.Pixel(x, y), b = picture.Pixel(x * picture.width / 1920,
                                                         y * picture.height / 1080);
      int d = 0;
      for (int shift = 0; shift <= 16; shift += 8)
        d += std::abs((int)((a >> shift) & 255) - (int)((b >> shift) & 255));
      ++points;
      off += d > 60;
    }
  return off < points / 10;
}

// From the level select as `levels` shows it, a level just chosen: waits past the loading
// picture for the tour's overview, then holds Space until the view is the ship's, with the
// full oxygen bar that only play draws under it. Each wait is for the picture, however long
// loading and the three-second overview take.
inline void PlayPastTheTour(Game* g, const Screenshot& levels, const std::string& prefix,
                            Screenshot* overview, Screenshot* play) {
  WaitForScreen(prefix + "tour_overview.png", overview, [&](const Screenshot& s) {
    return !Running(g) || (ScreenChanges(levels, s) > 5000 && !ShowsLoadingPicture(s));
  });
  Run(FocusCommand() + "xdotool keydown space");
  WaitForScreen(prefix + "play.png", play, [&](const Screenshot& s) {
    const bool bar = s.Lit(ScreenX(-210), ScreenY(-297), ScreenX(20), ScreenY(-303)) > 2500;
    return !Running(g) || (ScreenChanges(*overview, s) > 5000 && bar);
  });
  Run("xdotool keyup space");
}

// Waits for the game's window, then skips the logos until the main menu's title is on screen,
// however long the logos take on a busy machine. True while the game runs on the main menu.
inline bool ReachMainMenu(Game* g) {
  if (!WaitForWindow(g, 10.0)) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Named after the test program: end-to-end tests may run side by side in the run folder.
  const std::string path =
      std::string("e2e_main_menu_reached_") + program_invocation_short_name + ".png";
  while (std::chrono::steady_clock::now() < deadline && Running(g)) {
    Key("space");
    Screenshot screen;
    // The title and the Quit button at the bottom: while the window turns full screen a
    // logo can stand for a frame where the title goes, but never reaches the bottom.
    if (Capture(path, &screen) &&
        screen.Lit(ScreenX(-500), ScreenY(310), ScreenX(500), ScreenY(190)) > 5000 &&
        screen.Lit(ScreenX(-75), ScreenY(-231), ScreenX(75), ScreenY(-289)) > 5000) {
      return true;
    }
  }
  return false;
}

inline bool StartAtMainMenu(Game* g) { return Start(g) && ReachMainMenu(g); }

// The same, with the pointer parked at screen pixel (x, y) while the logos still show: a frame
// in which the pointer moves belongs to it and ignores menu keys, so a move made just before
// the first key can swallow that key when a frame takes long.
inline bool StartAtMainMenu(Game* g, int pointerX, int pointerY) {
  if (!Start(g) || !WaitForWindow(g, 10.0)) return false;
  Run("xdotool mousemove " + std::to_string(pointerX) + " " + std::to_string(pointerY));
  return ReachMainMenu(g);
}

}  // namespace e2e
