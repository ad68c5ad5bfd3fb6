// The fatal reports print their fixed blocks on standard output and exit with status 1.
#define KV_FILE "Reports"
#include <gtest/gtest.h>
#include <unistd.h>

#include "KVSystem.h"

// Death tests match standard error; the reports write to standard output.
static void ToStderr() {
  fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
}

static int AssertNull() {
  const char* pMesh = nullptr;
  ToStderr();
  KV_ASSERT(pMesh);
  return 0;
}

static int AssertWithMessage() {
  ToStderr();
  KV_ASSERT_MESG(1 == 2, "texture missing");
  return 0;
}

static int Halt() {
  ToStderr();
  HALT("fail to initialize GLEW!!");
  return 0;
}

TEST(Reports, AssertPrintsItsBlockAndExitsWithOne) {
  EXPECT_EXIT(AssertNull(), testing::ExitedWithCode(1),
              "^KV_ASSERT: pMesh\nLine: [0-9]+\nFunc: AssertNull\nFile: Reports\n$");
  EXPECT_EXIT(AssertWithMessage(), testing::ExitedWithCode(1),
              "^KV_ASSERT_MESG: 1 == 2\nLine: [0-9]+\nFunc: AssertWithMessage\nFile: Reports\n"
              "Mesg: texture missing\n$");
}

TEST(Reports, HaltWithoutAConsoleDoesNotWaitForAKey) {
  EXPECT_EXIT(Halt(), testing::ExitedWithCode(1),
              "^HALT:\nLine: [0-9]+\nFunc: Halt\nFile: Reports\nMesg: fail to initialize GLEW!!\n$");
}

TEST(Reports, TrueExpressionsPassQuietly) {
  testing::internal::CaptureStdout();
  const int x = 1;
  KV_ASSERT(x);
  KV_ASSERT_MESG(x == 1, "never printed");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
