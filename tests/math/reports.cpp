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

// A report whose line number is known from before keeps it wherever the call now stands.
static int AssertAtKnownLine() {
  const char* pMesh = nullptr;
  ToStderr();
  KV_ASSERT_AT(184, pMesh);
  return 0;
}

static int AssertWithMessageAtKnownLine() {
  ToStderr();
  KV_ASSERT_MESG_AT(64, 1 == 2, "texture missing");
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
  EXPECT_EXIT(AssertAtKnownLine(), testing::ExitedWithCode(1),
              "^KV_ASSERT: pMesh\nLine: 184\nFunc: AssertAtKnownLine\nFile: Reports\n$");
  EXPECT_EXIT(AssertWithMessageAtKnownLine(), testing::ExitedWithCode(1),
              "^KV_ASSERT_MESG: 1 == 2\nLine: 64\nFunc: AssertWithMessageAtKnownLine\n"
              "File: Reports\nMesg: texture missing\n$");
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
  KV_ASSERT_AT(184, x);
  KV_ASSERT_MESG_AT(64, x == 1, "never printed");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
