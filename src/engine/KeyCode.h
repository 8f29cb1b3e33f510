#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's key numbering. Printable keys use their ASCII code, letters in lower case
// ('a' = 97 ... 'z' = 122) and digits '0' = 48 ... '9' = 57; the other keys and the mouse
// buttons have fixed codes above 255.
namespace KeyCode {

inline constexpr int None = 0;

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Delete = 127;

inline constexpr int Alpha0 = '0';
inline constexpr int Alpha1 = '1';
inline constexpr int Alpha2 = '2';
inline constexpr int Alpha3 = '3';
inline constexpr int Alpha4 = '4';
inline constexpr int Alpha5 = '5';
inline constexpr int Alpha6 = '6';
inline constexpr int Alpha7 = '7';
inline constexpr int Alpha8 = '8';
inline constexpr int Alpha9 = '9';

inline constexpr int A = 'a';
inline constexpr int B = 'b';
inline constexpr int C = 'c';
inline constexpr int D = 'd';
inline constexpr int E = 'e';
inline constexpr int F = 'f';
inline constexpr int G = 'g';
inline constexpr int H = 'h';
inline constexpr int I = 'i';
inline constexpr int J = 'j';
inline constexpr int K = 'k';
inline constexpr int L = 'l';
inline constexpr int M = 'm';
inline constexpr int N = 'n';
inline constexpr int O = 'o';
inline constexpr int P = 'p';
inline constexpr int Q = 'q';
inline constexpr int R = 'r';
inline constexpr int S = 's';
inline constexpr int T = 't';
inline constexpr int U = 'u';
inline constexpr int V = 'v';
inline constexpr int W = 'w';
inline constexpr int X = 'x';
inline constexpr int Y = 'y';
inline constexpr int Z = 'z';

inline constexpr int UpArrow = 256;
inline constexpr int DownArrow = 257;
inline constexpr int LeftArrow = 258;
inline constexpr int RightArrow = 259;
inline constexpr int Insert = 260;
inline constexpr int Home = 261;
inline constexpr int End = 262;
inline constexpr int PageUp = 263;
inline constexpr int PageDown = 264;

inline constexpr int F1 = 270;
inline constexpr int F2 = 271;
inline constexpr int F3 = 272;
inline constexpr int F4 = 273;
inline constexpr int F5 = 274;
inline constexpr int F6 = 275;
inline constexpr int F7 = 276;
inline constexpr int F8 = 277;
inline constexpr int F9 = 278;
inline constexpr int F10 = 279;
inline constexpr int F11 = 280;
inline constexpr int F12 = 281;

inline constexpr int LeftShift = 290;
inline constexpr int RightShift = 291;
inline constexpr int LeftControl = 292;
inline constexpr int RightControl = 293;
inline constexpr int LeftAlt = 294;
inline constexpr int RightAlt = 295;

// Mouse buttons as keys, so a scenario can hold "Mouse0" like any key: 0 left, 1 right,
// 2 middle, 3 and 4 the side buttons.
inline constexpr int Mouse0 = 320;
inline constexpr int Mouse1 = 321;
inline constexpr int Mouse2 = 322;
inline constexpr int Mouse3 = 323;
inline constexpr int Mouse4 = 324;
inline constexpr int MouseButtonCount = 5;

// The first gamepad's buttons as keys, so each goes down and up at most once per frame as keys
// do; Input names them by GamepadButton.
inline constexpr int GamepadButton0 = 330;
inline constexpr int GamepadButtonCount = 14;

}  // namespace KeyCode

// "Escape", "Space", "LeftShift", "UpArrow", "F5", "Mouse0" (any letter case), or one
// printable character such as "w", "W" or "1". Unknown names give nothing.
std::optional<int> KeyCodeFromName(std::string_view name);

// The name KeyCodeFromName accepts for the code; empty for a code that is no key.
std::string KeyName(int code);

}  // namespace engine
