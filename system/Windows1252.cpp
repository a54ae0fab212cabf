// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Windows1252.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sys {

namespace {

// Code points of the bytes 0x80 to 0x9F. Every other byte is its own code point.
constexpr std::array<char32_t, 32> HighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The length of the UTF-8 sequence at Text[Pos] and its code point; 0 when it is not well-formed.
std::size_t Utf8Sequence(std::string_view Text, std::size_t Pos, char32_t &C)
{
    // Pos must lie inside Text. The byte is made unsigned, since a signed char above 0x7F would
    // turn negative and fail the comparisons.
    const auto Lead = static_cast<unsigned char>(Text[Pos]);
    std::size_t Length;
    char32_t Min;
    if (Lead < 0x80) {
        C = Lead;
        return 1;
    }
    // The lead byte's top bits give the length and its low bits start the code point. 0xC3 0xBC
    // gives 3, then (3 << 6) | 0x3C = 0xFC.
    if ((Lead & 0xE0) == 0xC0) {
        Length = 2;
        Min = 0x80;
        C = Lead & 0x1F;
    } else if ((Lead & 0xF0) == 0xE0) {
        Length = 3;
        Min = 0x800;
        C = Lead & 0x0F;
    } else if ((Lead & 0xF8) == 0xF0) {
        Length = 4;
        Min = 0x10000;
        C = Lead & 0x07;
    } else {
        // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot lead a sequence.
        return 0;
    }
    if (Pos + Length > Text.size())
        return 0;
    for (std::size_t I = 1; I < Length; ++I) {
        const auto Next = static_cast<unsigned char>(Text[Pos + I]);
        if ((Next & 0xC0) != 0x80)
            return 0;
        C = (C << 6) | (Next & 0x3F);
    }
    // Min rejects overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
        return 0;
    return Length;
}

} // namespace

char32_t Windows1252ToUnicode(unsigned char B)
{
    return B >= 0x80 && B < 0xA0 ? HighTable[B - 0x80] : char32_t(B);
}

int Windows1252Byte(char32_t C)
{
    // Code points 0x80 to 0x9F go through the table: 0x81 is found there, while 0x80 is not and
    // gives -1.
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF))
        return static_cast<int>(C);
    for (std::size_t I = 0; I < HighTable.size(); ++I) {
        if (HighTable[I] == C)
            return static_cast<int>(0x80 + I);
    }
    return -1;
}

std::string EncodeUtf8(char32_t C)
{
    std::string Out;
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        // 0x20AC becomes 0xE2 0x82 0xAC: the top 4 bits, then two groups of 6.
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (C >> 18));
        Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
    return Out;
}

// Bytes must not view Out itself, because appending may move Out's storage.
void AppendUtf8FromWindows1252(std::string &Out, std::string_view Bytes)
{
    for (const char B : Bytes) {
        if (static_cast<unsigned char>(B) < 0x80)
            Out += B;
        else
            Out += EncodeUtf8(Windows1252ToUnicode(static_cast<unsigned char>(B)));
    }
}

std::string Utf8FromWindows1252(std::string_view Bytes)
{
    std::string Out;
    // This is only a lower bound: a byte from 0x80 up becomes two or three bytes.
    Out.reserve(Bytes.size());
    AppendUtf8FromWindows1252(Out, Bytes);
    return Out;
}

// Pos must be inside Text. It moves by at least one byte, so a loop over Text ends even on
// malformed input.
char32_t NextCodePoint(std::string_view Text, std::size_t &Pos)
{
    char32_t C;
    const std::size_t Length = Utf8Sequence(Text, Pos, C);
    // The stray byte keeps its own number and skips HighTable: 0x80 gives U+0080, not U+20AC.
    if (Length == 0)
        return static_cast<unsigned char>(Text[Pos++]);
    Pos += Length;
    return C;
}

bool IsUtf8(std::string_view Bytes)
{
    char32_t C;
    for (std::size_t Pos = 0; Pos < Bytes.size();) {
        // Most text is ASCII: eight bytes without a high bit are taken at once.
        std::uint64_t Eight;
        if (Pos + sizeof Eight <= Bytes.size()) {
            // Copying avoids an unaligned read, as Pos can be any offset after a longer sequence.
            // The mask is the same in either byte order.
            std::memcpy(&Eight, Bytes.data() + Pos, sizeof Eight);
            if ((Eight & 0x8080808080808080u) == 0) {
                Pos += sizeof Eight;
                continue;
            }
        }
        const std::size_t Length = Utf8Sequence(Bytes, Pos, C);
        if (Length == 0)
            return false;
        Pos += Length;
    }
    return true;
}

} // namespace sys
