// Message codes of the window procedure and the helpers that take their
// parameters apart.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr std::uint32_t WM_SIZE = 0x0005;         // lParam: client width (low word), height (high word)
constexpr std::uint32_t WM_ACTIVATE = 0x0006;     // wParam: activation code (low word), minimised (high word)
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;         // wParam: exit code
constexpr std::uint32_t WM_KEYDOWN = 0x0100;      // wParam: virtual-key code
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;   // a key pressed while Alt is held, or F10
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;   // wParam: SC_* command
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;   // wParam: signed wheel delta (high word), 120 per notch

// Activation codes of WM_ACTIVATE.
constexpr std::uint16_t WA_INACTIVE = 0;
constexpr std::uint16_t WA_ACTIVE = 1;

// System commands of WM_SYSCOMMAND.
constexpr WParam SC_CLOSE = 0xF060;
constexpr WParam SC_SCREENSAVE = 0xF140;
constexpr WParam SC_MONITORPOWER = 0xF170;

constexpr int WHEEL_DELTA = 120;

constexpr std::uint16_t loWord(std::uintptr_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
constexpr std::uint16_t hiWord(std::uintptr_t value) { return static_cast<std::uint16_t>((value >> 16) & 0xFFFF); }
constexpr LParam makeLParam(std::uint16_t low, std::uint16_t high)
{
    return static_cast<LParam>(static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16));
}
constexpr WParam makeWParam(std::uint16_t low, std::uint16_t high)
{
    return static_cast<WParam>(static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16));
}
