// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/PlanCalendar.h"

#include "schedule/LoadPlan.h"
#include "system/ByteHash.h"
#include "system/Windows1252.h"

#include <cstdio>
#include <limits>
#include <map>
#include <tuple>

namespace {

// Writes the due evaluations of a run of semesters as iCalendar text and parses the configured
// first days of the semesters. PlanCalendar walks the semesters, takes each one's entries from
// DueEntries and has AddEvent append one event per entry. Stored names are converted from
// Windows-1252 to UTF-8 first, then escaped, and folded last, because folding counts the octets
// that really end up in the line. The UID is the exception: it is hashed from the names as stored.
constexpr std::size_t LineOctets = 75;

bool IsLeapYear(std::int64_t Year)
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

// Month must lie in 1 to 12, since it indexes the table directly; callers check it first.
std::int32_t DaysInMonth(std::int64_t Year, std::int32_t Month)
{
    static constexpr std::int32_t Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

struct TDate
{
    std::int64_t Year;
    std::int32_t Month;
    std::int32_t Day;
};

// Works on its own copy, so the caller's date stays as it is. The carry runs from day to month to
// year: 31 December 2024 becomes 1 January 2025.
TDate NextDay(TDate Date)
{
    if (++Date.Day > DaysInMonth(Date.Year, Date.Month)) {
        Date.Day = 1;
        if (++Date.Month > 12) {
            Date.Month = 1;
            ++Date.Year;
        }
    }
    return Date;
}

std::string DateValue(const TDate &Date)
{
    // Room for the widest values: 20 characters for the year, 11 each for month and day, and the
    // terminator.
    char Text[48];
    std::snprintf(Text, sizeof Text, "%04lld%02d%02d", static_cast<long long>(Date.Year), Date.Month, Date.Day);
    return Text;
}

std::string StampValue(std::time_t Stamp)
{
    std::tm Utc{};
    gmtime_r(&Stamp, &Utc);
    char Text[80];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions; the final Z marks the time
    // as UTC.
    std::snprintf(Text, sizeof Text, "%04d%02d%02dT%02d%02d%02dZ", Utc.tm_year + 1900, Utc.tm_mon + 1, Utc.tm_mday,
                  Utc.tm_hour, Utc.tm_min, Utc.tm_sec);
    return Text;
}

// The winter semester named after its first year starts in that year, whatever its day.
TDate FirstDay(TSemesterYear Semester, const TSemesterStarts &Starts)
{
    const TMonthDay Day = Semester.Semester == TSemester::SS ? Starts.Summer : Starts.Winter;
    return {Semester.Year, Day.Month, Day.Day};
}

// "Analysis (AN)", or the name alone without an abbreviation.
std::string SubjectText(const TDueEntry &Entry)
{
    std::string Text = sys::Utf8FromWindows1252(Entry.Fach);
    if (!Entry.Kuerzel.empty())
        Text += " (" + sys::Utf8FromWindows1252(Entry.Kuerzel) + ")";
    return Text;
}

// The line breaks here are plain ones; AddEvent passes the text through EscapedText, which turns
// them into the escaped form a content line can carry.
std::string Description(const TDueEntry &Entry, TSemesterYear Semester)
{
    const TSemesterYear First{SemesterOfCode(Entry.Rule.Semester), Entry.Rule.StartJahr};
    return "Semester: " + SemesterName(Semester) + "\nIntervall: " + std::to_string(Entry.Rule.Interval) +
           " Semester\nErste Evaluation: " + SemesterName(First);
}

void AddEvent(std::string &Out, const TDueEntry &Entry, TSemesterYear Semester, std::size_t Occurrence,
              const TSemesterStarts &Starts, const std::string &Stamp)
{
    const TDate Start = FirstDay(Semester, Starts);
    Out += FoldedLine("BEGIN:VEVENT");
    Out += FoldedLine("UID:" + EvaluationUid(Entry, Semester, Occurrence));
    Out += FoldedLine("DTSTAMP:" + Stamp);
    Out += FoldedLine("DTSTART;VALUE=DATE:" + DateValue(Start));
    // DTEND is exclusive in iCalendar, so the following day makes the event last exactly one day.
    Out += FoldedLine("DTEND;VALUE=DATE:" + DateValue(NextDay(Start)));
    Out += FoldedLine("SUMMARY:" + EscapedText("Evaluation: " + SubjectText(Entry) + " \u2013 " +
                                               sys::Utf8FromWindows1252(Entry.Prof)));
    Out += FoldedLine("DESCRIPTION:" + EscapedText(Description(Entry, Semester)));
    Out += FoldedLine("CATEGORIES:Evaluation");
    // Transparent events do not mark their day as busy.
    Out += FoldedLine("TRANSP:TRANSPARENT");
    Out += FoldedLine("END:VEVENT");
}

} // namespace

std::optional<TMonthDay> ParseMonthDay(std::string_view Text)
{
    const std::string_view Trimmed = TrimmedBlanks(Text);
    const std::size_t Dash = Trimmed.find('-');
    if (Dash == std::string_view::npos)
        return std::nullopt;
    const std::string_view MonthText = Trimmed.substr(0, Dash);
    const std::string_view DayText = Trimmed.substr(Dash + 1);
    // One or two digits and nothing else, so std::stoi below can neither throw nor overflow. A
    // second dash lands in the day part and fails here, as "4-1-2" does.
    const auto Digits = [](std::string_view Part) {
        return !Part.empty() && Part.size() <= 2 && Part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!Digits(MonthText) || !Digits(DayText))
        return std::nullopt;
    // The month's range is tested before DaysInMonth is called with it, so the order of the
    // conditions matters.
    const TMonthDay Day{std::stoi(std::string(MonthText)), std::stoi(std::string(DayText))};
    // A year that is not a leap year decides: the day must be there every year.
    if (Day.Month < 1 || Day.Month > 12 || Day.Day < 1 || Day.Day > DaysInMonth(2001, Day.Month))
        return std::nullopt;
    return Day;
}

std::string FoldedLine(std::string_view Line)
{
    std::string Out;
    // The first line holds 75 octets, each continuation its blank and 74 more.
    std::size_t Room = LineOctets;
    while (Line.size() > Room) {
        std::size_t Cut = Room;
        // Line[Cut] would open the next line, so Cut moves back while that byte is a UTF-8
        // continuation byte. A two-byte character at indexes 74 and 75 moves the cut from 75 to 74
        // and goes whole to the next line.
        while (Cut > 0 && (static_cast<unsigned char>(Line[Cut]) & 0xC0) == 0x80)
            --Cut;
        Out.append(Line.substr(0, Cut));
        Out += "\r\n ";
        Line.remove_prefix(Cut);
        // The blank that starts a continuation counts towards its 75 octets.
        Room = LineOctets - 1;
    }
    Out.append(Line);
    Out += "\r\n";
    return Out;
}

std::string EscapedText(std::string_view Utf8)
{
    std::string Out;
    for (std::size_t I = 0; I < Utf8.size(); ++I) {
        const char C = Utf8[I];
        switch (C) {
        case '\\':
        case ';':
        case ',':
            Out += '\\';
            Out += C;
            break;
        case '\r':
            // CRLF is one line end.
            if (I + 1 < Utf8.size() && Utf8[I + 1] == '\n')
                ++I;
            // A backslash and the letter n, not a line break. A lone CR gives the same as CRLF or
            // LF.
            Out += "\\n";
            break;
        case '\n':
            Out += "\\n";
            break;
        default:
            // The cast keeps bytes from 0x80 up, negative where char is signed, from passing for
            // control characters, so UTF-8 sequences survive unchanged.
            Out += (static_cast<unsigned char>(C) < 0x20 && C != '\t') || C == 0x7F ? ' ' : C;
        }
    }
    return Out;
}

// The rule and the configured first day are not part of the key, so changing an interval or a
// semester's start day keeps the UID of an evaluation that is still due.
std::string EvaluationUid(const TDueEntry &Entry, TSemesterYear Semester, std::size_t Occurrence)
{
    // The unit separator between the parts, so that no two different sets of parts give the same bytes.
    const std::string Key = Entry.Prof + '\x1f' + Entry.Fach + '\x1f' + Entry.Kuerzel + '\x1f' +
                            SemesterName(Semester) + '\x1f' + std::to_string(Occurrence);
    sys::TByteHash Hash;
    Hash.Add(Key);
    char Text[24];
    // Padded to 16 hex digits, so that a small hash gives a digest of the same length.
    std::snprintf(Text, sizeof Text, "%016llx", static_cast<unsigned long long>(Hash.Get()));
    return std::string(Text) + "@semtaro.brenwick.example";
}

std::string PlanCalendar(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year, std::size_t Count,
                         const TSemesterStarts &Starts, std::time_t Stamp)
{
    // Formatted once, so all events of one export carry the same stamp.
    const std::string StampText = StampValue(Stamp);
    std::string Out;
    Out += FoldedLine("BEGIN:VCALENDAR");
    Out += FoldedLine("VERSION:2.0");
    Out += FoldedLine("PRODID:-//Semtaro//Evaluationsplan//DE");
    Out += FoldedLine("CALSCALE:GREGORIAN");
    for (std::size_t Offset = 0; Offset < Count; ++Offset) {
        const TPlanSemester S = PlanSemester(SemesterIndex, Year, Offset);
        // Nothing falls due past the last year a subject's start can hold.
        if (S.Year > std::numeric_limits<std::int32_t>::max())
            break;
        const TSemesterYear Semester{SemesterOfIndex(S.SemesterIndex), S.Year};
        // New for each semester, because the semester's name is already in the UID and numbering
        // starts again at 0.
        std::map<std::tuple<std::string, std::string, std::string>, std::size_t> Seen;
        for (const TDueEntry &Entry : DueEntries(Profs, S.SemesterIndex, static_cast<std::int32_t>(S.Year))) {
            // A missing key starts at 0 and the increment comes after the read, so two entries
            // with equal names get 0 and 1 and therefore different UID keys.
            const std::size_t Occurrence = Seen[{Entry.Prof, Entry.Fach, Entry.Kuerzel}]++;
            AddEvent(Out, Entry, Semester, Occurrence, Starts, StampText);
        }
    }
    // Also reached after the break and with a Count of 0, so the calendar is closed in every case.
    Out += FoldedLine("END:VCALENDAR");
    return Out;
}
