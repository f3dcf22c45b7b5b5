// The worker and its messages, as a real window of the test receives them. Installation runs are
// in suMainInstall_wintest.cpp, beside the checks of what they leave behind.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/EngineFixtures.h"
#include "engine/suThrd.h"

namespace {

using namespace engine_test;

// Packing puts the task into bits 16 to 23, the code into bits 8 to 15 and the result into the low
// byte. For example, task 1, code 48 (0x30) and result 1 give 0x013001.
TEST(Progress, PackingPutsTaskCodeAndResultInTheirBytes) {
  const struct {
    uint8_t task, code, result;
    uint32_t packed;
  } cases[] = {{1, 48, 1, 0x013001}, {2, 40, 2, 0x022802}, {2, 49, 3, 0x023103}, {255, 255, 255, 0xFFFFFF}, {0, 0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(PackProgress(c.task, c.code, c.result), c.packed) << c.packed;
}

// Four progress calls are made, but the one with a null window is dropped, and the finishing
// message only ends the wait.
TEST(Progress, PostedToTheWindowOnlyWhenThereIsOne) {
  TProgressWindow window;
  PostProgress(window.handle(), TaskInstall, StaStepRegistry, false);
  PostProgress(window.handle(), TaskInstall, StaStepShortcuts, true);
  PostProgress(nullptr, TaskInstall, StaStepFiles, true);
  PostProgress(window.handle(), TaskInstall, StaTaskFinished, true);  // ends the wait
  ASSERT_TRUE(window.WaitForFinish());
  // The boolean argument shows up in the low byte: false gives 02 (0x022902) and true gives 01
  // (0x022A01). The second value is 0 for each of them.
  EXPECT_EQ(window.received(), (std::vector<TProgress>{{0x022902, 0}, {0x022A01, 0}, {0x023101, 0}}));
  // Without a window nothing was posted, not even to the thread.
  MSG msg;
  // With hWnd set to -1, PeekMessage looks only at messages posted to the thread itself, so this
  // finds any progress that was sent without a window.
  EXPECT_FALSE(::PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
}

// This stands in for CreateThread when it fails, leaving a last error behind the way the real call
// does.
HANDLE WINAPI NoThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD) {
  ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

// A C++ exception is thrown out of the free-space call, so the worker's own handling of exceptions
// is what decides the messages.
BOOL WINAPI ThrowingFreeSpace(LPCWSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER) {
  throw std::runtime_error("volume vanished");
}

TEST(Worker, MessageSequences) {
  const TScratchFolder scratch("worker");
  const struct {
    const char* what;
    uint8_t task;
    bool eula;
    bool huge;
    decltype(&::CreateThread) createThread;
    decltype(&::GetDiskFreeSpaceExW) freeSpace;
    std::vector<TProgress> messages;
  } cases[] = {
      {"review in order", TaskReview, true, false, nullptr, nullptr, {{0x013001, 0}, {0x013101, 39}}},
      {"review, licence refused", TaskReview, false, false, nullptr, nullptr, {{0x013001, 0}, {0x013101, 33}}},
      {"review, disk too small", TaskReview, true, true, nullptr, nullptr, {{0x013001, 0}, {0x013101, 36}}},
      {"install, disk too small", TaskInstall, true, true, nullptr, nullptr, {{0x023001, 0}, {0x023101, 36}}},
      {"install, licence refused", TaskInstall, false, false, nullptr, nullptr, {{0x023001, 0}, {0x023101, 33}}},
      {"unknown task", 7, true, false, nullptr, nullptr, {{0x073001, 0}, {0x073101, 255}}},
      {"exception in the review", TaskReview, true, false, nullptr, &ThrowingFreeSpace, {{0x013001, 0}, {0x013103, 255}}},
      {"exception in the checks", TaskInstall, true, false, nullptr, &ThrowingFreeSpace, {{0x023001, 0}, {0x023103, 255}}},
      {"no thread", TaskReview, true, false, &NoThread, nullptr, {{0x013100, 255}}},
  };
  for (const auto& c : cases) {
    // The overrides are emplaced only for the cases that set them, and they are undone at the end
    // of each iteration.
    std::optional<TWinCallOverride<decltype(&::CreateThread)>> thread;
    if (c.createThread != nullptr) thread.emplace(&TWinCalls::CreateThread, c.createThread);
    std::optional<TWinCallOverride<decltype(&::GetDiskFreeSpaceExW)>> space;
    if (c.freeSpace != nullptr) space.emplace(&TWinCalls::GetDiskFreeSpaceExW, c.freeSpace);
    TNewSetup ns = AcceptedSetup(scratch.InsLoc());
    ns.nsEulAgr = c.eula;
    if (c.huge) ns.nsTotSiz = INT64_MAX;
    EXPECT_EQ(RunWorker(ns, c.task), c.messages) << c.what;
  }
}

// All three choices are spoiled right after Create. The messages still match a review that went in
// order, so the worker works on the setup as it was at the start.
TEST(Worker, ChoicesChangedAfterTheStartDoNotReachIt) {
  const TScratchFolder scratch("worker copy");
  TProgressWindow window;
  TNewSetup ns = AcceptedSetup(scratch.InsLoc());
  TThrInst::Create(window.handle(), ns, TaskReview);
  ns.nsEulAgr = false;
  ns.nsInsLoc = L"Q:\\nowhere\\";
  ns.nsTotSiz = INT64_MAX;
  ASSERT_TRUE(window.WaitForFinish());
  EXPECT_EQ(window.received(), (std::vector<TProgress>{{0x013001, 0}, {0x013101, 39}}));
}

}  // namespace
