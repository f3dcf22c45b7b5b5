#pragma once
// The product and the version this setup installs.
#include <cstdint>

inline constexpr uint32_t VerMajor = 4;
inline constexpr uint32_t VerMinor = 40;
inline constexpr uint32_t VerBuild = 4400;

inline constexpr const wchar_t* PlatformText = L"x64";
inline constexpr const wchar_t* ProductName = L"Vantrel";
