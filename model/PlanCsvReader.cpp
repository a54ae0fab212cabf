// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanCsvReader.h"

#include "model/PlanCsvCells.h"
#include "model/ProfNameIndex.h"
#include "schedule/Semester.h"
#include "system/Windows1252.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

enum TColumn : std::size_t
{
    colProfessor,
    colFach,
    colKuerzel,
    colSemester,
    colStartjahr,
    colIntervall,
};
constexpr std::size_t ColumnCount = 6;

// A row of the file: the line it starts on and its fields, UTF-8.
struct TRecord
{
    std::size_t Line;
    std::vector<std::string> Fields;
    bool QuotedText = false; // a field was quoted and is not empty: the row is not blank
};

// Splits Text into rows of fields separated by Sep. A quoted field may hold the separator, doubled
// quotes and line breaks. Line counts the file's lines, so that an error names the line a user sees.
class TCsvParser
{
public:
    TCsvParser(std::string_view Text, char Sep, std::size_t FirstLine) : Text(Text), Sep(Sep), Line(FirstLine) {}

    // The next row; false at the end. An unclosed quote ends the file, and Unclosed names its line.
    // The fields' strings are reused from row to row.
    bool Next(TRecord &Record)
    {
        if (Pos >= Text.size())
            return false;
        Record.Line = Line;
        Record.QuotedText = false;
        std::size_t Count = 0;
        for (;;) {
            if (Count == Record.Fields.size())
                Record.Fields.emplace_back();
            std::string &Value = Record.Fields[Count++];
            if (Field(Value) && !Value.empty())
                Record.QuotedText = true;
            const bool End = Pos >= Text.size();
            if (End || Text[Pos++] == '\n') {
                if (!End)
                    ++Line;
                Record.Fields.resize(Count);
                return true;
            }
            // The separator: the next field follows.
        }
    }
    std::optional<std::size_t> Unclosed;

private:
    // Reads one field into Value; true when it was quoted.
    bool Field(std::string &Value)
    {
        Value.clear();
        const bool Quoted = Pos < Text.size() && Text[Pos] == '"';
        if (Quoted) {
            const std::size_t OpenedOn = Line;
            ++Pos;
            for (;;) {
                const std::size_t Quote = Text.find('"', Pos);
                if (Quote == std::string_view::npos) {
                    Unclosed = OpenedOn;
                    Pos = Text.size();
                    return Quoted;
                }
                const std::string_view Run = Text.substr(Pos, Quote - Pos);
                Line += static_cast<std::size_t>(std::count(Run.begin(), Run.end(), '\n'));
                Value += Run;
                Pos = Quote + 1;
                if (Pos < Text.size() && Text[Pos] == '"') {
                    Value += '"';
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
        Value += Text.substr(Pos, End - Pos);
        Pos = End;
        if (!Value.empty() && Value.back() == '\r' && (Pos >= Text.size() || Text[Pos] == '\n'))
            Value.pop_back();
        return Quoted;
    }

    std::string_view Text;
    char Sep;
    std::size_t Line;
    std::size_t Pos = 0;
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

// Where each plan column stands in a header row; the best of the three separators.
struct THeader
{
    char Sep = ';';
    std::array<std::optional<std::size_t>, ColumnCount> Index;
    std::size_t Found() const
    {
        return static_cast<std::size_t>(
            std::count_if(Index.begin(), Index.end(), [](auto &I) { return I.has_value(); }));
    }
};

THeader FindHeader(std::string_view HeaderLine)
{
    THeader Best;
    for (const char Sep : {';', ',', '\t'}) {
        THeader H;
        H.Sep = Sep;
        TCsvParser Parser(HeaderLine, Sep, 1);
        TRecord Record;
        Parser.Next(Record);
        for (std::size_t I = 0; I < Record.Fields.size(); ++I) {
            const std::string Name = Folded(Record.Fields[I]);
            for (std::size_t C = 0; C < ColumnCount; ++C) {
                if (!H.Index[C] && Name == Folded(PlanColumns[C]))
                    H.Index[C] = I;
            }
        }
        if (H.Found() > Best.Found())
            Best = H;
    }
    return Best;
}

// A row of blank cells, as a spreadsheet leaves behind; a quoted cell of blanks is text.
bool IsBlank(const TRecord &Record)
{
    return !Record.QuotedText && std::all_of(Record.Fields.begin(), Record.Fields.end(),
                                             [](const std::string &F) { return TrimmedLine(F).empty(); });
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

// Checks the cells of one row and gives their model values; each problem goes to Errors, and a value
// whose cell has a problem is of no use.
class TRowChecker
{
public:
    TRowChecker(const TRecord &Record, const THeader &Header, std::vector<TCsvError> &Errors)
        : Record(Record), Header(Header), Errors(Errors)
    {
    }

    // The professor's name; it must not be empty.
    std::string Name()
    {
        const std::size_t ErrorsBefore = Errors.size();
        std::string Name = Text(colProfessor);
        if (Name.empty() && Errors.size() == ErrorsBefore)
            Error(colProfessor, TCsvProblem::NoName);
        return Name;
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
        Fach.StartJahr = Number(colStartjahr, FirstYear, LastYear);
        Fach.Interval = Number(colIntervall, 1, MaxInterval);
        return Fach;
    }

    // The cell of column C as the file holds it.
    const std::string &RawCell(std::size_t C) const
    {
        static const std::string Missing;
        const std::size_t I = *Header.Index[C];
        return I < Record.Fields.size() ? Record.Fields[I] : Missing;
    }

private:
    static constexpr std::size_t SubjectColumns[] = {colFach, colKuerzel, colSemester, colStartjahr, colIntervall};

    // The text of column C as the model keeps it (Windows-1252), without the formula guard.
    std::string Text(std::size_t C)
    {
        const std::string_view Value = UnguardedCell(RawCell(C));
        std::string Bytes;
        Bytes.reserve(Value.size());
        for (std::size_t Pos = 0; Pos < Value.size();) {
            // Printable ASCII is the same byte in both; it is copied in runs.
            const std::size_t Run = PrintableAsciiRun(Value, Pos);
            Bytes.append(Value, Pos, Run);
            Pos += Run;
            if (Pos == Value.size())
                break;
            const char32_t Code = sys::NextCodePoint(Value, Pos);
            if (Code < 0x20 || Code == 0x7F || (Code >= 0x80 && Code < 0xA0)) {
                Error(C, TCsvProblem::ControlCharacter, {CodePoint(Code)});
                return {};
            }
            const int B = sys::Windows1252Byte(Code);
            if (B < 0) {
                Error(C, TCsvProblem::Unstorable, {sys::EncodeUtf8(Code), CodePoint(Code)});
                return {};
            }
            Bytes += static_cast<char>(B);
        }
        return Bytes;
    }

    // The stored code of the semester cell.
    std::int32_t Semester()
    {
        const std::string_view Value = TrimmedBlanks(RawCell(colSemester));
        if (const std::optional<TSemester> Semester = ParseSemester(Value))
            return SemesterCode(*Semester);
        if (Value.empty())
            Error(colSemester, TCsvProblem::NoValue);
        else
            Error(colSemester, TCsvProblem::NotSemester, {std::string(Value)});
        return SemesterCode(TSemester::SS);
    }

    std::int32_t Number(std::size_t C, std::int32_t Min, std::int32_t Max)
    {
        const std::string_view Value = TrimmedBlanks(RawCell(C));
        const TParsedNumber Parsed = ParseNumber(Value, Min, Max);
        switch (Parsed.Status) {
        case TParsedNumber::Ok:
            return Parsed.Value;
        case TParsedNumber::Empty:
            Error(C, TCsvProblem::NoValue);
            break;
        case TParsedNumber::NotNumber:
            Error(C, TCsvProblem::NotNumber, {std::string(Value)});
            break;
        case TParsedNumber::OutOfRange:
            Error(C, TCsvProblem::OutOfRange, {std::string(Value), std::to_string(Min), std::to_string(Max)});
            break;
        }
        return Min;
    }

    void Error(std::size_t C, TCsvProblem Problem, std::vector<std::string> Values = {})
    {
        Errors.push_back({Record.Line, PlanColumns[C], Problem, std::move(Values)});
    }

    const TRecord &Record;
    const THeader &Header;
    std::vector<TCsvError> &Errors;
};

// The professors of an import, in the order of their first row, built from rows found without error.
class TImportBuilder
{
public:
    // Whether NameCell is the name cell of the professor the last row went to.
    bool IsCurrent(const std::string &NameCell) const { return Current && NameCell == CurrentCell; }

    // Makes the professor named Name, from the cell NameCell, the one the next subjects go to.
    void Prof(std::string Name, const std::string &NameCell)
    {
        const std::size_t Index = Names.Add(Name, Profs.size());
        if (Index == Profs.size())
            Profs.push_back({std::move(Name), {}});
        Current = &Profs[Index];
        CurrentCell = NameCell;
    }

    void Fach(TFachValues Fach) { Current->Faecher.push_back(std::move(Fach)); }

    std::vector<TProfValues> Take() { return std::move(Profs); }

private:
    struct TNameOf
    {
        const std::vector<TProfValues> *Profs;
        std::string_view operator()(std::size_t I) const { return (*Profs)[I].Name; }
    };

    std::vector<TProfValues> Profs;
    TProfNameIndex<TNameOf> Names{TNameOf{&Profs}};
    TProfValues *Current = nullptr; // into Profs, taken again after each professor added
    std::string CurrentCell;
};

} // namespace

TPlanImport ReadPlanCsv(std::string_view Bytes)
{
    TPlanImport Result;
    if (Bytes.substr(0, CsvBom.size()) == CsvBom)
        Bytes.remove_prefix(CsvBom.size());
    std::string Converted;
    if (!sys::IsUtf8(Bytes))
        Converted = sys::Utf8FromWindows1252(Bytes);
    const std::string_view Text = Converted.empty() ? Bytes : std::string_view(Converted);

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
        Result.Errors.push_back({Line, {}, TCsvProblem::NoHeader, {}});
        return Result;
    }
    const THeader Header = FindHeader(HeaderLine);
    for (std::size_t C = 0; C < ColumnCount; ++C) {
        if (!Header.Index[C])
            Result.Errors.push_back({Line, {}, TCsvProblem::MissingColumn, {PlanColumns[C]}});
    }
    if (!Result.Errors.empty())
        return Result;

    const std::size_t BodyStart = std::min(Text.find('\n', Start), Text.size());
    TCsvParser Parser(Text.substr(std::min(BodyStart + 1, Text.size())), Header.Sep, Line + 1);
    TImportBuilder Builder;
    TRecord Record;
    while (Parser.Next(Record)) {
        // A quote never closed took the rest of the file into one field: that row is not checked.
        if (Parser.Unclosed)
            break;
        if (IsBlank(Record))
            continue;
        TRowChecker Row(Record, Header, Result.Errors);
        // A professor's rows mostly follow one another: the same cell as the row before is the same
        // professor, checked once.
        const std::string &NameCell = Row.RawCell(colProfessor);
        const bool SameProf = Result.Errors.empty() && Builder.IsCurrent(NameCell);
        std::string Name;
        if (!SameProf)
            Name = Row.Name();
        std::optional<TFachValues> Fach = Row.Fach();
        // Every row is checked, but nothing is built once an error is found.
        if (!Result.Errors.empty())
            continue;
        if (!SameProf)
            Builder.Prof(std::move(Name), NameCell);
        if (Fach)
            Builder.Fach(std::move(*Fach));
    }
    if (Parser.Unclosed)
        Result.Errors.push_back({*Parser.Unclosed, {}, TCsvProblem::UnclosedQuote, {}});
    if (Result.Errors.empty())
        Result.Profs = Builder.Take();
    return Result;
}
