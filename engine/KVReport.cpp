/*
 * Prints reports to standard output and turns pending GL errors into an exit with status 1,
 * pausing for a key first if KVSysSetConsole enabled that.
 */
#include "KVReport.h"

#include "KVGL.h"
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

static int sConsole = 0;

void DebugPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
  // Flushed per call so a report is visible before a key wait blocks, even when stdout is a pipe.
  fflush(stdout);
}

// Standard output is already the console on Linux; asking for one only enables the key wait.
void KVSysSetConsole(int asked) { sConsole = asked != 0; }

void KVSysConsoleWaitKey() {
  if (!sConsole || !isatty(STDIN_FILENO)) return;
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  // Without ICANON one key ends the read, no Enter needed; saved settings must be restored
  // afterwards because they outlive the process.
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char c;
  if (read(STDIN_FILENO, &c, 1) < 0) c = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void KVSysCheckGLError(int line, const char* func, const char* file) {
  int reported = 0;
  // Each glGetError call returns and clears one flag, so loop until none remain.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    DebugPrintf("CHECK_GL_ERROR:\nLine: %d\nFunc: %s\nFile: %s\n", line, func, file);
    DebugPrintf("Code: 0x%08x\n", error);
    DebugPrintf("Mesg: \n");
    ++reported;
  }
  if (reported) {
    KVSysConsoleWaitKey();
    std::exit(1);
  }
}
