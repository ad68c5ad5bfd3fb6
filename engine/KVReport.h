// Quorvex reports: the one formatted print and the fatal reports (KV_ASSERT, KV_ASSERT_MESG,
// HALT, CHECK_GL_ERROR) with the console key wait behind them. Every other module reports
// through these and this calls none of them.
#pragma once

#include <cstdlib>

void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether KVSysInit was asked for a console: only then do the waiting reports wait.
void KVSysSetConsole(int asked);
// Waits for one key on the console when one was asked for and stdin is a terminal.
void KVSysConsoleWaitKey();
// Prints one CHECK_GL_ERROR block per pending error; waits and exits when there was any.
void KVSysCheckGLError(int line, const char* func, const char* file);

// The reports print the line they are written on; the _AT forms print the line they are given,
// for a report whose line number callers and players already know.
#define KV_ASSERT(x) KV_ASSERT_REPORT(x, #x, __LINE__)
#define KV_ASSERT_AT(line, x) KV_ASSERT_REPORT(x, #x, line)
#define KV_ASSERT_MESG(x, msg) KV_ASSERT_MESG_REPORT(x, #x, __LINE__, msg)
#define KV_ASSERT_MESG_AT(line, x, msg) KV_ASSERT_MESG_REPORT(x, #x, line, msg)

#define KV_ASSERT_REPORT(x, text, line)                                                     \
  do {                                                                                      \
    if (!(x)) {                                                                             \
      DebugPrintf("KV_ASSERT: %s\nLine: %d\nFunc: %s\nFile: %s\n", text, line, __func__,    \
                  KV_FILE);                                                                 \
      std::exit(1);                                                                         \
    }                                                                                       \
  } while (0)

#define KV_ASSERT_MESG_REPORT(x, text, line, msg)                                           \
  do {                                                                                      \
    if (!(x)) {                                                                             \
      DebugPrintf("KV_ASSERT_MESG: %s\nLine: %d\nFunc: %s\nFile: %s\n", text, line,         \
                  __func__, KV_FILE);                                                       \
      DebugPrintf("Mesg: %s\n", msg);                                                       \
      std::exit(1);                                                                         \
    }                                                                                       \
  } while (0)

#define HALT(msg)                                                                           \
  do {                                                                                      \
    DebugPrintf("HALT:\nLine: %d\nFunc: %s\nFile: %s\n", __LINE__, __func__, KV_FILE);       \
    DebugPrintf("Mesg: %s\n", msg);                                                         \
    KVSysConsoleWaitKey();                                                                  \
    std::exit(1);                                                                           \
  } while (0)

#define CHECK_GL_ERROR() KVSysCheckGLError(__LINE__, __func__, KV_FILE)

// The reports name the source file without directory or extension ("KVGraphics");
// a file defines KV_FILE before including this header to say so.
#ifndef KV_FILE
#define KV_FILE "Quorvex"
#endif
