#pragma once
#include <cstdint>
#include <string>

#include "core/appGlobal.h"
#include "core/suGlobal.h"
#include "services/WinCalls.h"

// Start-up.
uint8_t CheckStartup(int64_t& total);
int64_t CheckPayload();
uint8_t InitNewSetup(TNewSetup& ns);
std::wstring CurrentUserName();

// File deployment. Every loop walks PayloadFiles in order and skips the files that are not
// installed.

// One CreateDirectoryW: 0, or the Windows error (183 when the folder exists).
uint32_t CreateFolder(const std::wstring& path);
// True when `needed` is strictly less than the bytes free to the caller on path's volume.
bool HasFreeSpace(const std::wstring& path, int64_t needed);
bool FolderHasPayloadFile(const std::wstring& folder);
// Moves the file aside and back. False when it cannot be moved; also false when it could not be
// moved back, in which case its return under its own name is scheduled for the next restart.
bool CanRenameFile(const std::wstring& path, int32_t index);
bool PayloadFilesReplaceable(const std::wstring& folder);
HANDLE CreateTargetFile(const std::wstring& path);
// As CreateTargetFile; a file that cannot be overwritten is first moved aside for deletion.
HANDLE OpenTargetFile(const std::wstring& path, int32_t index);
// Writes every installed payload file into the existing folder; stops at the first failure.
bool DeployPayloadFiles(const std::wstring& folder);

// Registration: the application path and uninstall values of the product tables under
// HKEY_LOCAL_MACHINE, then the file associations (none in this product).
bool RegisterApplication(const TNewSetup& ns);
bool RegisterAssociations(const TNewSetup& ns);
// Walks RegBaseKeys, their RegSubKeys and RegValues; stops at the first failure.
bool WriteAppRegistration(const TNewSetup& ns);
bool RegValueWanted(uint8_t insTyp, const TRegValue& value);
bool WriteRegValue(HKEY key, const TRegValue& value, const TNewSetup& ns);
