// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Semester.h"

#include <charconv>

// Names and steps semesters and turns typed text into semesters or numbers. Both parsers trim
// blanks first and report bad text in their result. Stepping works on one running count, two per
// year, so a change of year needs no case of its own.
std::string SemesterName(TSemester Semester, std::int64_t Year)
{
    if (Semester == TSemester::SS)
        return "SS " + std::to_string(Year);
    return "WS " + std::to_string(Year) + "/" + std::to_string(Year + 1);
}

TSemesterYear SemesterAfter(TSemester Semester, std::int64_t Year, std::int64_t Offset)
{
    // Semesters counted from the summer of year 0 on; floor division keeps negative offsets right.
    const std::int64_t Position = 2 * Year + SemesterIndex(Semester) + Offset;
    // Plain division rounds toward zero and would put position -1 in year 0; this gives -((1 + 1)
    // / 2) = -1, leaving index 1, the winter. WS 2026 plus 1 is position 4054: SS 2027.
    const std::int64_t NewYear = Position >= 0 ? Position / 2 : -((1 - Position) / 2);
    return {SemesterOfIndex(static_cast<std::int32_t>(Position - 2 * NewYear)), NewYear};
}

TSemesterYear SemesterOfDate(std::int32_t Year, std::int32_t Month)
{
    return {Month >= 7 ? TSemester::WS : TSemester::SS, Year};
}

std::string_view TrimmedBlanks(std::string_view Text)
{
    const auto IsBlank = [](char C) { return C == ' ' || C == '\t'; };
    while (!Text.empty() && IsBlank(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

std::optional<TSemester> ParseSemester(std::string_view Text)
{
    Text = TrimmedBlanks(Text);
    // The length is tested first, so both characters exist when read.
    if (Text.size() != 2 || (Text[1] != 'S' && Text[1] != 's'))
        return std::nullopt;
    if (Text[0] == 'S' || Text[0] == 's')
        return TSemester::SS;
    if (Text[0] == 'W' || Text[0] == 'w')
        return TSemester::WS;
    return std::nullopt;
}

TParsedNumber ParseNumber(std::string_view Text, std::int32_t Min, std::int32_t Max)
{
    Text = TrimmedBlanks(Text);
    if (Text.empty())
        return {TParsedNumber::Empty, 0};
    // from_chars takes a "-" but no "+"; a number too long for 64 bits is still a number, out of range.
    std::int64_t Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    // In "12a" from_chars stops at the "a", so End falls short.
    if (End != Text.data() + Text.size() || (Error != std::errc() && Error != std::errc::result_out_of_range))
        return {TParsedNumber::NotNumber, 0};
    // On overflow Value stays 0, which may lie within Min and Max, so the error is tested too.
    if (Error == std::errc::result_out_of_range || Value < Min || Value > Max)
        return {TParsedNumber::OutOfRange, 0};
    return {TParsedNumber::Ok, static_cast<std::int32_t>(Value)};
}
