// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Windows-1252, the 8-bit characters the data file stores, and UTF-8, the text of files meant for
// other programs (spreadsheets, the terminal).
namespace sys {

// The code point of byte B.
char32_t Windows1252ToUnicode(unsigned char B);
// The byte of code point C, or -1 when Windows-1252 has none.
int Windows1252Byte(char32_t C);

// Bytes in Windows-1252 as UTF-8.
std::string Utf8FromWindows1252(std::string_view Bytes);
// Whether Bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view Bytes);
// The code point of the UTF-8 sequence at Text[Pos], moving Pos past it; a byte that starts no
// well-formed sequence stands for itself.
char32_t NextCodePoint(std::string_view Text, std::size_t &Pos);
// Appends Bytes in Windows-1252 to Out as UTF-8.
void AppendUtf8FromWindows1252(std::string &Out, std::string_view Bytes);
// Code point C as UTF-8.
std::string EncodeUtf8(char32_t C);

} // namespace sys
