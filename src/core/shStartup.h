#pragma once
#include <string>

#include "core/shGlobal.h"

// Reads the switches of a command line or an uninstall string. Never fails: pieces that are not
// switches are dropped, and the text before the first "/" becomes cpPa0Exe.
TCmdParams ParseCmdParams(const std::wstring& text);

#ifdef _WIN32
// The uninstall entry of an earlier installation: false when the key or any of its four values
// (InstallLocation, UninstallString, Version, DisplayVersion) cannot be read.
bool ReadInstalledInfo(TUInstInfo& ui);
#endif
