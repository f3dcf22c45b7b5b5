#pragma once
#include <cstdint>

#include "core/suGlobal.h"
#include "services/WinCalls.h"

// Posted by a worker to its window. wParam: task << 16 | code << 8 | result; lParam: the status
// code with code 49, else 0.
inline constexpr UINT WM_SUPROGRESS = WM_APP + 0x101;

inline constexpr uint8_t TaskReview = 1;
inline constexpr uint8_t TaskInstall = 2;

uint32_t PackProgress(uint8_t task, uint8_t code, uint8_t result);
// Posts a step's outcome (result 1 OK, 2 Failed); does nothing without a window.
void PostProgress(HWND hW, uint8_t task, uint8_t code, bool ok);

// One review or installation run on a thread of its own. The object frees itself when the task
// has returned, after posting the finish message; the creator keeps no reference to it.
class TThrInst {
 public:
  static void Create(HWND _hWin, const TNewSetup& _ns, uint8_t _TaskID);

  TThrInst(const TThrInst&) = delete;
  TThrInst& operator=(const TThrInst&) = delete;

 private:
  TThrInst(HWND _hWin, const TNewSetup& _ns, uint8_t _TaskID);
  ~TThrInst();
  void Execute();
  static DWORD WINAPI ThreadMain(LPVOID self);

  HWND hW;
  TNewSetup ns;
  uint8_t idTask;
  uint8_t tkStat = StepUnknown;
  uint8_t scCode = StaNoResult;
};
