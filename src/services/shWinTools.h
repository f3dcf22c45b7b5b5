#pragma once
// Thin wrappers over the shell, kernel and security calls of the setup. None raises an error or
// shows a message: failure is false, or the empty text. Paths come back as Windows gives them,
// without a trailing backslash.
#include <cstdint>
#include <string>

// Whether Windows has the bitness this setup is built for. The setup exists for 64-bit Windows only,
// and a 64-bit program cannot start anywhere else, so the answer needs no query.
bool IsTargetPlatform();
// True when the caller's token is a member of the local Administrators group (S-1-5-32-544).
bool IsAdminMember();
// The Windows system directory; empty when Windows does not give it.
std::wstring GetSystemDir();
// The path of a known folder (a CSIDL value, passed on unchanged: the folder is not created).
// shell32.dll is loaded from the system directory by its full path for the call. On false, path is
// empty.
bool GetShellFolder(uint32_t csidl, std::wstring& path);
// Tells the shell about a change at path. Paths longer than 260 characters are skipped.
void NotifyShellPath(int32_t event, const std::wstring& path);
// Opens the quoted path with the verb "Open". True when the shell reports a start.
bool RunProgram(const std::wstring& path);
// Schedules the file for deletion at the next restart.
bool DeleteOnReboot(const std::wstring& path);
// The name a file is moved aside to: "<8 hex digits of TimeTag(index)>.tmp" in its own folder.
std::wstring DeletionTempName(const std::wstring& path, int32_t index);
// Moves the file to "<8 hex digits of TimeTag(index)>.tmp" in its own folder, replacing a file of
// that name, and schedules the new name for deletion at the next restart. False when the move fails
// (the file stays) or the scheduling fails (the file stays under its new name).
bool RenameForDeletion(const std::wstring& path, int32_t index);
