/*
 * Runs a review or install task on a thread of its own and reports to the window through
 * WM_SUPROGRESS messages. A started message is posted first, then the task's step messages, and
 * last a finished message from the destructor, which carries the task's state and result. Each
 * TThrInst is created on the heap and deleted when its thread ends.
 */
#include "engine/suThrd.h"

#include "engine/suMain.h"

uint32_t PackProgress(uint8_t task, uint8_t code, uint8_t result) {
  // Task in bits 16 to 23, code in bits 8 to 15, result in the low byte: task 2, code 40, result 1
  // gives 0x022801.
  return (uint32_t{task} << 16) | (uint32_t{code} << 8) | result;
}

void PostProgress(HWND hW, uint8_t task, uint8_t code, bool ok) {
  if (hW == nullptr) return;
  WinApi.PostMessageW(hW, WM_SUPROGRESS, PackProgress(task, code, ok ? StepOk : StepFailed), 0);
}

TThrInst::TThrInst(HWND _hWin, const TNewSetup& _ns, uint8_t _TaskID) : hW(_hWin), ns(_ns), idTask(_TaskID) {}

TThrInst::~TThrInst() {
  // The task's status code travels as lParam, separate from the packed wParam.
  WinApi.PostMessageW(hW, WM_SUPROGRESS, PackProgress(idTask, StaTaskFinished, tkStat), scCode);
}

void TThrInst::Create(HWND _hWin, const TNewSetup& _ns, uint8_t _TaskID) {
  auto* thread = new TThrInst(_hWin, _ns, _TaskID);
  HANDLE handle = WinApi.CreateThread(nullptr, 0, ThreadMain, thread, 0, nullptr);
  if (handle == nullptr) {
    // The task never runs; its finish message (state Unknown, no result) still tells the window
    // that nothing is running any more.
    delete thread;
    return;
  }
  WinApi.CloseHandle(handle);
}

DWORD WINAPI TThrInst::ThreadMain(LPVOID self) {
  auto* thread = static_cast<TThrInst*>(self);
  thread->Execute();
  // Deleting the object runs the destructor, which posts the finish message after Execute has
  // stored its results.
  delete thread;
  return 0;
}

void TThrInst::Execute() {
  try {
    WinApi.PostMessageW(hW, WM_SUPROGRESS, PackProgress(idTask, StaTaskStarted, StepOk), 0);
    if (idTask == TaskReview) {
      scCode = RunReviewTask(hW, ns);
    } else if (idTask == TaskInstall) {
      scCode = RunInstallTask(hW, ns);
    }
    // Any exception from a task is caught here, so the finish message then reports a general
    // error.
    tkStat = StepOk;
  } catch (...) {
    tkStat = StepGeneralError;
  }
}
