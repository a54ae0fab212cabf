// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanCsvReader.h"

#include "model/PlanCsvCells.h"
#include "model/PlanCsvText.h"
#include "model/ProfNameIndex.h"
#include "model/Semester.h"
#include "system/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

namespace {

enum TColumn : std::size_t
{
    colProfessor,
    colFach,
    colKuerzel,
    colSemester,
    colStartjahr,
    colIntervall,
    colNummer,
};

// The longest text the data file holds: its strings are counted in 32 bits with a sign.
constexpr std::size_t LongestText = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

// What a row of the file is, apart from the fields kept.
struct TRowShape
{
    std::size_t Line = 0;  // where the row starts
    std::size_t Count = 0; // how many cells it has
    bool Blank = true;     // every cell blank, none quoted with text in it
};

// A cell of blanks alone (also a quoted empty one), which a spreadsheet leaves behind.
bool IsBlankText(std::string_view Text)
{
    return Text.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Splits Text into rows of fields separated by Sep. A quoted field may hold the separator, doubled
// quotes and line breaks. Line counts the file's lines, so that an error names the line a user sees.
class TCsvParser
{
public:
    TCsvParser(std::string_view Text, char Sep, std::size_t FirstLine) : Text(Text), Sep(Sep), Line(FirstLine) {}

    // Reads the next row; false at the end. Each of the row's first Kept fields is read and handed to
    // OnField(Index, Value), the view lasting until the next field; the others are only passed over,
    // so that a row of millions of cells takes no memory. An unclosed quote ends the file, and
    // Unclosed names its line.
    template <class TOnField> bool Next(TRowShape &Shape, std::size_t Kept, TOnField &&OnField)
    {
        if (Pos >= Text.size())
            return false;
        Shape = {Line, 0, true};
        for (;;) {
            const bool Keep = Shape.Count < Kept;
            const bool Blank = Field(Keep);
            if (Keep)
                OnField(Shape.Count, std::string_view(Value));
            Shape.Blank = Shape.Blank && Blank;
            ++Shape.Count;
            const bool End = Pos >= Text.size();
            if (End || Text[Pos++] == '\n') {
                if (!End)
                    ++Line;
                return true;
            }
            // The separator: the next field follows.
        }
    }
    std::optional<std::size_t> Unclosed;
    std::size_t Done() const { return Pos; }

private:
    // Reads one field, into Value when Keep; true when it is blank.
    bool Field(bool Keep)
    {
        Value.clear();
        bool Blank = true;
        if (Pos < Text.size() && Text[Pos] == '"') {
            const std::size_t OpenedOn = Line;
            ++Pos;
            for (;;) {
                const std::size_t Quote = Text.find('"', Pos);
                if (Quote == std::string_view::npos) {
                    Unclosed = OpenedOn;
                    Pos = Text.size();
                    return Blank;
                }
                const std::string_view Run = Text.substr(Pos, Quote - Pos);
                Line += static_cast<std::size_t>(std::count(Run.begin(), Run.end(), '\n'));
                if (Keep)
                    Value += Run;
                Blank = Blank && Run.empty();
                Pos = Quote + 1;
                if (Pos < Text.size() && Text[Pos] == '"') {
                    if (Keep)
                        Value += '"';
                    Blank = false;
                    ++Pos;
                    continue;
                }
                break;
            }
        }
        // Unquoted text, or what stands between a closing quote and the separator.
        std::size_t End = Pos;
        while (End < Text.size() && Text[End] != Sep && Text[End] != '\n')
            ++End;
        std::string_view Rest = Text.substr(Pos, End - Pos);
        Pos = End;
        // The CR of a CRLF line end.
        if (!Rest.empty() && Rest.back() == '\r' && (Pos >= Text.size() || Text[Pos] == '\n'))
            Rest.remove_suffix(1);
        if (Keep)
            Value += Rest;
        return Blank && IsBlankText(Rest);
    }

    std::string_view Text;
    char Sep;
    std::size_t Line;
    std::size_t Pos = 0;
    std::string Value;
};

// Text without the blanks and carriage returns around it: what is left of a line or a header name
// whose CRLF line end was split at the LF.
std::string_view TrimmedLine(std::string_view Text)
{
    for (;;) {
        Text = TrimmedBlanks(Text);
        if (!Text.empty() && Text.back() == '\r')
            Text.remove_suffix(1);
        else if (!Text.empty() && Text.front() == '\r')
            Text.remove_prefix(1);
        else
            return Text;
    }
}

// A header name as compared: without blanks around it, ASCII letters and the umlauts in lower case.
std::string Folded(std::string_view Name)
{
    Name = TrimmedLine(Name);
    std::string Out;
    for (std::size_t I = 0; I < Name.size(); ++I) {
        char C = Name[I];
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
        Out += C;
        // Ä, Ö, Ü (C3 84, C3 96, C3 9C) to ä, ö, ü (C3 A4, C3 B6, C3 BC).
        if (C == '\xC3' && I + 1 < Name.size()) {
            const char Next = Name[I + 1];
            Out += (Next == '\x84' || Next == '\x96' || Next == '\x9C') ? static_cast<char>(Next + 0x20) : Next;
            ++I;
        }
    }
    return Out;
}

// Where each plan column stands in a header row, for the best of the three separators, and a column
// named twice.
struct THeader
{
    char Sep = ';';
    std::array<std::optional<std::size_t>, PlanColumnCount> Index;
    std::optional<std::pair<std::size_t, std::size_t>> Twice; // the column, its second place
    std::size_t Found() const
    {
        return static_cast<std::size_t>(
            std::count_if(Index.begin(), Index.end(), [](auto &I) { return I.has_value(); }));
    }
    // How many cells a row needs to reach every plan column.
    std::size_t Needed() const
    {
        std::size_t Needed = 0;
        for (const auto &I : Index)
            Needed = I ? std::max(Needed, *I + 1) : Needed;
        return Needed;
    }
};

THeader FindHeader(std::string_view HeaderLine)
{
    static const auto Names = [] {
        std::array<std::string, PlanColumnCount> Names;
        for (std::size_t C = 0; C < PlanColumnCount; ++C)
            Names[C] = Folded(PlanColumns[C]);
        return Names;
    }();
    THeader Best;
    for (const char Sep : {';', ',', '\t'}) {
        THeader H;
        H.Sep = Sep;
        TCsvParser Parser(HeaderLine, Sep, 1);
        TRowShape Shape;
        Parser.Next(Shape, std::numeric_limits<std::size_t>::max(), [&](std::size_t I, std::string_view Cell) {
            // No plan column's name is longer; a long cell is passed over without a copy.
            if (TrimmedLine(Cell).size() > 32)
                return;
            const std::string Name = Folded(Cell);
            for (std::size_t C = 0; C < PlanColumnCount; ++C) {
                if (Name != Names[C])
                    continue;
                if (!H.Index[C])
                    H.Index[C] = I;
                else if (!H.Twice)
                    H.Twice = {C, I};
            }
        });
        if (H.Found() > Best.Found())
            Best = H;
    }
    return Best;
}

std::string CodePoint(char32_t C)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string Hex;
    for (int Shift = C > 0xFFFF ? 20 : 12; Shift >= 0; Shift -= 4)
        Hex += Digits[(C >> Shift) & 0xF];
    return "U+" + Hex;
}

// How many bytes of printable ASCII stand in Text from Pos on.
std::size_t PrintableAsciiRun(std::string_view Text, std::size_t Pos)
{
    std::size_t End = Pos;
    while (End < Text.size() && Text[End] >= 0x20 && Text[End] < 0x7F)
        ++End;
    return End - Pos;
}

// Errors and warnings as they are found, the first KeptCsvErrors of each kept.
struct TFindings
{
    TPlanImport &Import;

    void Error(TCsvError E) { Keep(Import.Errors, Import.MoreErrors, std::move(E)); }
    void Warning(TCsvError E) { Keep(Import.Warnings, Import.MoreWarnings, std::move(E)); }
    bool AnyError() const { return !Import.Errors.empty(); }

private:
    static void Keep(std::vector<TCsvError> &List, std::size_t &More, TCsvError E)
    {
        if (List.size() < KeptCsvErrors)
            List.push_back(std::move(E));
        else
            ++More;
    }
};

// Checks the cells of one row and gives their model values; each problem goes to the findings, and a
// value whose cell has a problem is of no use.
class TRowChecker
{
public:
    TRowChecker(std::size_t Line, const std::vector<std::string> &Cells, const THeader &Header, TFindings &Findings)
        : Line(Line), Cells(Cells), Header(Header), Findings(Findings)
    {
    }

    // The professor's name; without numbers to tell professors apart, it must not be empty.
    std::string Name()
    {
        const std::size_t ErrorsBefore = Findings.Import.Errors.size() + Findings.Import.MoreErrors;
        std::string Name = Text(colProfessor);
        if (Name.empty() && ErrorsBefore == Findings.Import.Errors.size() + Findings.Import.MoreErrors) {
            if (Header.Index[colNummer])
                Warning(colProfessor, TCsvProblem::NoName);
            else
                Error(colProfessor, TCsvProblem::NoName);
        }
        return Name;
    }

    // The professor's number, when the file has them and the cell is not empty.
    std::optional<std::int32_t> Number()
    {
        if (!Header.Index[colNummer] || TrimmedBlanks(RawCell(colNummer)).empty())
            return std::nullopt;
        const std::optional<std::int32_t> N =
            Whole(colNummer, 1, std::numeric_limits<std::int32_t>::max(), 1, std::numeric_limits<std::int32_t>::max());
        return N;
    }

    // The row's subject; none when all its cells are blank (a professor without subjects).
    std::optional<TFachValues> Fach()
    {
        const bool HasSubject = std::any_of(std::begin(SubjectColumns), std::end(SubjectColumns),
                                            [this](std::size_t C) { return !TrimmedBlanks(RawCell(C)).empty(); });
        if (!HasSubject)
            return std::nullopt;
        TFachValues Fach;
        Fach.Name = Text(colFach);
        Fach.Kuerzel = Text(colKuerzel);
        Fach.Semester = Semester();
        constexpr std::int32_t Least = std::numeric_limits<std::int32_t>::min();
        constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
        Fach.StartJahr = Whole(colStartjahr, FirstYear, LastYear, Least, Most).value_or(FirstYear);
        Fach.Interval = Whole(colIntervall, 1, MaxInterval, Least, Most).value_or(1);
        return Fach;
    }

    // The cell of column C as the file holds it.
    const std::string &RawCell(std::size_t C) const { return Cells[*Header.Index[C]]; }

private:
    static constexpr std::size_t SubjectColumns[] = {colFach, colKuerzel, colSemester, colStartjahr, colIntervall};

    // The text of column C as the model keeps it (Windows-1252), without the formula guard.
    std::string Text(std::size_t C)
    {
        const std::string_view Value = UnguardedCell(RawCell(C));
        std::string Bytes;
        Bytes.reserve(Value.size());
        bool Warned = false;
        for (std::size_t Pos = 0; Pos < Value.size();) {
            // Printable ASCII is the same byte in both; it is copied in runs.
            const std::size_t Run = PrintableAsciiRun(Value, Pos);
            Bytes.append(Value, Pos, Run);
            Pos += Run;
            if (Pos == Value.size())
                break;
            const char32_t Code = sys::NextCodePoint(Value, Pos);
            const int B = sys::Windows1252Byte(Code);
            const bool Control = Code < 0x20 || Code == 0x7F || (Code >= 0x80 && Code < 0xA0);
            // The data file holds every byte but zero, at which its strings end on loading; the control
            // characters of the bytes Windows-1252 leaves without a character are those bytes.
            if (Code == 0 || (Control && B < 0)) {
                Error(C, TCsvProblem::ControlCharacter, {CodePoint(Code)});
                return {};
            }
            if (B < 0) {
                Error(C, TCsvProblem::Unstorable, {sys::EncodeUtf8(Code), CodePoint(Code)});
                return {};
            }
            if (Control && !Warned) {
                Warning(C, TCsvProblem::ControlCharacter, {CodePoint(Code)});
                Warned = true;
            }
            Bytes += static_cast<char>(B);
        }
        if (Bytes.size() > LongestText) {
            Error(C, TCsvProblem::TooLong, {std::to_string(Bytes.size()), std::to_string(LongestText)});
            return {};
        }
        return Bytes;
    }

    // The stored code of the semester cell: SS or WS, or a code as the export writes one that is
    // neither.
    std::int32_t Semester()
    {
        const std::string_view Value = TrimmedBlanks(RawCell(colSemester));
        if (const std::optional<TSemester> Semester = ParseSemester(Value))
            return SemesterCode(*Semester);
        if (Value.empty()) {
            Error(colSemester, TCsvProblem::NoValue);
            return SemesterCode(TSemester::SS);
        }
        const TParsedNumber Code =
            ParseNumber(Value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        if (Code.Status != TParsedNumber::Ok) {
            Error(colSemester, TCsvProblem::NotSemester, {std::string(Value)});
            return SemesterCode(TSemester::SS);
        }
        if (Code.Value != SemesterCode(TSemester::SS) && Code.Value != SemesterCode(TSemester::WS))
            Warning(colSemester, TCsvProblem::UnusualSemester, {std::to_string(Code.Value)});
        return Code.Value;
    }

    // A whole number from Least to Most, with a warning outside Min to Max; nothing on an error.
    std::optional<std::int32_t> Whole(std::size_t C, std::int32_t Min, std::int32_t Max, std::int32_t Least,
                                      std::int32_t Most)
    {
        const std::string_view Value = TrimmedBlanks(RawCell(C));
        const TParsedNumber Parsed = ParseNumber(Value, Least, Most);
        const std::vector<std::string> Range = {std::string(Value), std::to_string(Min), std::to_string(Max)};
        switch (Parsed.Status) {
        case TParsedNumber::Ok:
            if (Parsed.Value < Min || Parsed.Value > Max)
                Warning(C, TCsvProblem::OutOfRange, Range);
            return Parsed.Value;
        case TParsedNumber::Empty:
            Error(C, TCsvProblem::NoValue);
            break;
        case TParsedNumber::NotNumber:
            Error(C, TCsvProblem::NotNumber, {std::string(Value)});
            break;
        case TParsedNumber::OutOfRange:
            Error(C, TCsvProblem::OutOfRange, Range);
            break;
        }
        return std::nullopt;
    }

    void Error(std::size_t C, TCsvProblem Problem, std::vector<std::string> Values = {})
    {
        Findings.Error({Line, PlanColumns[C], Problem, std::move(Values)});
    }
    void Warning(std::size_t C, TCsvProblem Problem, std::vector<std::string> Values = {})
    {
        Findings.Warning({Line, PlanColumns[C], Problem, std::move(Values)});
    }

    std::size_t Line;
    const std::vector<std::string> &Cells;
    const THeader &Header;
    TFindings &Findings;
};

// The professors of an import, in the order of their first row. A row with a number goes to the
// professor of that number; a row without goes to the first professor of its name.
class TImportBuilder
{
public:
    // Whether the cells are those of the row before, which went to a professor.
    bool IsCurrent(const std::string &NameCell, const std::string &NumberCell) const
    {
        return Current != None && NameCell == CurrentName && NumberCell == CurrentNumber;
    }

    // Makes the professor of Number, or else of Name, the one the next subjects go to; the cells are
    // those of the row. A number that the file gave another name before is an error, the name found
    // first is returned in Other with its line.
    bool Prof(std::string Name, std::optional<std::int32_t> Number, std::size_t Line, const std::string &NameCell,
              const std::string &NumberCell, std::string &Other, std::size_t &OtherLine)
    {
        std::size_t Index;
        if (Number) {
            const auto [At, New] = Numbers.try_emplace(*Number, Profs.size());
            Index = At->second;
            if (!New && Profs[Index].Name != Name) {
                Other = Profs[Index].Name;
                OtherLine = Lines[Index];
                return false;
            }
            if (New) {
                Profs.push_back({std::move(Name), {}});
                Lines.push_back(Line);
                Names.Add(Profs.back().Name, Profs.size() - 1);
            }
        } else {
            Index = Names.Add(Name, Profs.size());
            if (Index == Profs.size()) {
                Profs.push_back({std::move(Name), {}});
                Lines.push_back(Line);
            }
        }
        Current = Index;
        CurrentName = NameCell;
        CurrentNumber = NumberCell;
        return true;
    }

    void Fach(TFachValues Fach) { Profs[Current].Faecher.push_back(std::move(Fach)); }

    std::vector<TProfValues> Take() { return std::move(Profs); }

private:
    struct TNameOf
    {
        const std::vector<TProfValues> *Profs;
        std::string_view operator()(std::size_t I) const { return (*Profs)[I].Name; }
    };
    static constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

    std::vector<TProfValues> Profs;
    std::vector<std::size_t> Lines; // of each professor's first row
    TProfNameIndex<TNameOf> Names{TNameOf{&Profs}};
    std::unordered_map<std::int32_t, std::size_t> Numbers;
    std::size_t Current = None;
    std::string CurrentName, CurrentNumber;
};

} // namespace

TPlanImport ReadPlanCsv(std::string_view Bytes, const TCsvProgress &Progress)
{
    TPlanImport Result;
    TFindings Findings{Result};
    const TCsvText Decoded(Bytes);
    if (Decoded.Error()) {
        Findings.Error(*Decoded.Error());
        return Result;
    }
    const std::string_view Text = Decoded.Text();

    // The header is the first line that is not empty.
    std::size_t Start = 0;
    std::size_t Line = 1;
    std::string_view HeaderLine;
    for (;;) {
        const std::size_t End = std::min(Text.find('\n', Start), Text.size());
        HeaderLine = Text.substr(Start, End - Start);
        if (!TrimmedLine(HeaderLine).empty() || End >= Text.size())
            break;
        Start = End + 1;
        ++Line;
    }
    if (TrimmedLine(HeaderLine).empty()) {
        Findings.Error({Line, {}, TCsvProblem::NoHeader, {}});
        return Result;
    }
    const THeader Header = FindHeader(HeaderLine);
    for (std::size_t C = 0; C < RequiredPlanColumns; ++C) {
        if (!Header.Index[C])
            Findings.Error({Line, {}, TCsvProblem::MissingColumn, {PlanColumns[C]}});
    }
    if (Header.Twice) {
        const auto [C, Second] = *Header.Twice;
        Findings.Error({Line,
                        {},
                        TCsvProblem::DuplicateColumn,
                        {PlanColumns[C], std::to_string(*Header.Index[C] + 1), std::to_string(Second + 1)}});
    }
    if (Findings.AnyError())
        return Result;
    Result.Numbered = Header.Index[colNummer].has_value();

    const std::size_t BodyStart = std::min(Text.find('\n', Start), Text.size());
    const std::string_view Body = Text.substr(std::min(BodyStart + 1, Text.size()));
    TCsvParser Parser(Body, Header.Sep, Line + 1);
    const std::size_t Needed = Header.Needed();
    std::vector<std::string> Cells(Needed);
    const auto Store = [&Cells](std::size_t I, std::string_view Cell) { Cells[I].assign(Cell); };
    static const std::string NoCell;
    TImportBuilder Builder;
    TRowShape Row;
    for (std::size_t Rows = 0; Parser.Next(Row, Needed, Store); ++Rows) {
        if (Progress && Rows % 4096 == 0 && !Progress(Parser.Done(), Body.size())) {
            Result = {};
            Result.Cancelled = true;
            return Result;
        }
        // A quote never closed took the rest of the file into one field: that row is not checked.
        if (Parser.Unclosed)
            break;
        if (Row.Blank)
            continue;
        if (Row.Count < Needed) {
            Findings.Error(
                {Row.Line, {}, TCsvProblem::TooFewCells, {std::to_string(Row.Count), std::to_string(Needed)}});
            continue;
        }
        TRowChecker Checker(Row.Line, Cells, Header, Findings);
        // A professor's rows mostly follow one another: the same cells as the row before are the same
        // professor, checked once.
        const std::string &NameCell = Checker.RawCell(colProfessor);
        const std::string &NumberCell = Result.Numbered ? Checker.RawCell(colNummer) : NoCell;
        const bool SameProf = !Findings.AnyError() && Builder.IsCurrent(NameCell, NumberCell);
        std::string Name;
        std::optional<std::int32_t> Number;
        if (!SameProf) {
            Name = Checker.Name();
            Number = Checker.Number();
        }
        std::optional<TFachValues> Fach = Checker.Fach();
        // Every row is checked, but nothing is built once an error is found.
        if (Findings.AnyError())
            continue;
        if (!SameProf) {
            std::string Other;
            std::size_t OtherLine = 0;
            if (!Builder.Prof(std::move(Name), Number, Row.Line, NameCell, NumberCell, Other, OtherLine)) {
                Findings.Error({Row.Line,
                                PlanColumns[colNummer],
                                TCsvProblem::NumberRenamed,
                                {std::to_string(*Number), sys::Utf8FromWindows1252(Other), std::to_string(OtherLine)}});
                continue;
            }
        }
        if (Fach)
            Builder.Fach(std::move(*Fach));
    }
    if (Parser.Unclosed)
        Findings.Error({*Parser.Unclosed, {}, TCsvProblem::UnclosedQuote, {}});
    if (!Findings.AnyError())
        Result.Profs = Builder.Take();
    return Result;
}
