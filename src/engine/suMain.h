#pragma once
#include <cstdint>

#include "core/suGlobal.h"
#include "services/WinCalls.h"

// The checks before an installation, first failure wins: 30..38, or 39 when all is in order.
// `folderCreated` tells whether a new installation's folder was created by the checks.
uint8_t ReviewSettings(const TNewSetup& ns, bool& folderCreated);
// Task 1: the checks alone; a folder they created is removed again.
uint8_t RunReviewTask(HWND hW, const TNewSetup& ns);
// True when every registry base key opens for creating subkeys; else `index` names the first
// that does not.
bool CheckRegistryBaseKeys(int32_t& index);
// Task 2: the checks again, then files (40), registration (41) and shortcuts (42); 43 when done.
uint8_t RunInstallTask(HWND hW, const TNewSetup& ns);
