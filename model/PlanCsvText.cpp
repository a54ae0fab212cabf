// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanCsvText.h"

#include "model/PlanCsvCells.h"
#include "system/Windows1252.h"

#include <algorithm>
#include <cstdint>

namespace {

std::string Hex(unsigned Value, int Digits)
{
    static const char Chars[] = "0123456789ABCDEF";
    std::string Out;
    for (int Shift = (Digits - 1) * 4; Shift >= 0; Shift -= 4)
        Out += Chars[(Value >> Shift) & 0xF];
    return Out;
}

// The line (from 1) that byte Pos of Text lies on, and where on it (from 1), lines ending in LF, or in
// CR when the text has no LF at all.
std::pair<std::size_t, std::size_t> LineOf(std::string_view Text, std::size_t Pos)
{
    const char End =
        Text.find('\n') == std::string_view::npos && Text.find('\r') != std::string_view::npos ? '\r' : '\n';
    const std::string_view Before = Text.substr(0, Pos);
    const std::size_t Line = 1 + static_cast<std::size_t>(std::count(Before.begin(), Before.end(), End));
    const std::size_t LastEnd = Before.rfind(End);
    return {Line, LastEnd == std::string_view::npos ? Pos + 1 : Pos - LastEnd};
}

} // namespace

TCsvText::TCsvText(std::string_view Bytes) : Input(Bytes)
{
    if (Bytes.size() >= 2 && Bytes[0] == '\xFF' && Bytes[1] == '\xFE')
        FromUtf16(Bytes, false);
    else if (Bytes.size() >= 2 && Bytes[0] == '\xFE' && Bytes[1] == '\xFF')
        FromUtf16(Bytes, true);
    else if (Bytes.substr(0, CsvBom.size()) == CsvBom)
        FromMaybeUtf8(Bytes.substr(CsvBom.size()), true);
    else
        FromMaybeUtf8(Bytes, false);
    if (!Fault)
        CrToLf();
}

void TCsvText::Fail(std::size_t Line, TCsvProblem Problem, std::vector<std::string> Values)
{
    Fault = TCsvError{Line, {}, Problem, std::move(Values)};
    Owned.clear();
    Converted = true;
}

void TCsvText::FromUtf16(std::string_view Bytes, bool BigEndian)
{
    Converted = true;
    Owned.reserve(Bytes.size() / 2 * 3);
    const auto Unit = [&](std::size_t Pos) {
        const auto A = static_cast<unsigned char>(Bytes[Pos]), B = static_cast<unsigned char>(Bytes[Pos + 1]);
        return BigEndian ? char32_t(A << 8 | B) : char32_t(B << 8 | A);
    };
    // Lines are counted in what the text says, not in its bytes: the error's line is taken from the
    // text converted so far.
    const auto Broken = [&](std::size_t Pos) {
        Fail(LineOf(Owned, Owned.size()).first, TCsvProblem::NotUtf16, {std::to_string(Pos + 1)});
    };
    for (std::size_t Pos = 2; Pos < Bytes.size(); Pos += 2) {
        if (Pos + 1 >= Bytes.size())
            return Broken(Pos);
        char32_t C = Unit(Pos);
        if (C >= 0xDC00 && C <= 0xDFFF)
            return Broken(Pos);
        if (C >= 0xD800 && C <= 0xDBFF) {
            if (Pos + 3 >= Bytes.size())
                return Broken(Pos);
            const char32_t Low = Unit(Pos + 2);
            if (Low < 0xDC00 || Low > 0xDFFF)
                return Broken(Pos);
            C = 0x10000 + ((C - 0xD800) << 10) + (Low - 0xDC00);
            Pos += 2;
        }
        if (C < 0x80)
            Owned += static_cast<char>(C);
        else
            Owned += sys::EncodeUtf8(C);
    }
}

void TCsvText::FromMaybeUtf8(std::string_view Bytes, bool Marked)
{
    Input = Bytes;
    if (sys::IsUtf8(Bytes))
        return;
    // Not UTF-8 as a whole: Windows-1252, unless a byte-order mark or a well-formed multi-byte sequence
    // says the file is meant as UTF-8. Then the first byte that is not is the error.
    std::size_t FirstBad = std::string_view::npos;
    bool MultiByte = Marked;
    for (std::size_t Pos = 0; Pos < Bytes.size();) {
        const std::size_t At = Pos;
        if (static_cast<unsigned char>(Bytes[At]) < 0x80) {
            ++Pos;
            continue;
        }
        sys::NextCodePoint(Bytes, Pos);
        if (Pos - At > 1)
            MultiByte = true;
        else if (FirstBad == std::string_view::npos)
            FirstBad = At;
        if (MultiByte && FirstBad != std::string_view::npos)
            break;
    }
    if (MultiByte) {
        const auto [Line, Column] = LineOf(Bytes, FirstBad);
        Fail(Line, TCsvProblem::NotUtf8, {Hex(static_cast<unsigned char>(Bytes[FirstBad]), 2), std::to_string(Column)});
        return;
    }
    Owned = sys::Utf8FromWindows1252(Bytes);
    Converted = true;
}

void TCsvText::CrToLf()
{
    const std::string_view Now = Text();
    if (Now.find('\n') != std::string_view::npos || Now.find('\r') == std::string_view::npos)
        return;
    if (!Converted) {
        Owned.assign(Now);
        Converted = true;
    }
    std::replace(Owned.begin(), Owned.end(), '\r', '\n');
}
