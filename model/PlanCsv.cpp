#include "model/PlanCsv.h"

#include "model/ProfRec.h"
#include "system/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>

const char *const PlanColumns[6] = {"Professor", "Fach", "Kürzel", "Start Semester", "Startjahr", "Intervall"};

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

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// Quotes as the user reads them in German text.
std::string Quoted(std::string_view Text)
{
    return "„" + std::string(Text) + "“";
}

std::string CodePoint(char32_t C)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string Hex;
    for (int Shift = C > 0xFFFF ? 20 : 12; Shift >= 0; Shift -= 4)
        Hex += Digits[(C >> Shift) & 0xF];
    return "U+" + Hex;
}

bool StartsLikeFormula(std::string_view Text)
{
    return !Text.empty() && std::string_view("=+-@'").find(Text.front()) != std::string_view::npos;
}

bool IsBlankChar(char C)
{
    return C == ' ' || C == '\t';
}

// ---- Writing

// Whether a text cell is written in quotes: when it holds the separator, a quote or a line break, and
// when it is nothing but blanks, which a reader takes for an empty cell unless it is quoted.
bool NeedsQuotes(std::string_view Text)
{
    return Text.find_first_of(";\"\r\n") != std::string_view::npos ||
           (!Text.empty() && std::all_of(Text.begin(), Text.end(), IsBlankChar));
}

// Appends the text cell Bytes (Windows-1252) as UTF-8, as CsvTextCell makes it.
void AppendTextCell(std::string &Out, std::string_view Bytes)
{
    const bool Quote = NeedsQuotes(Bytes);
    if (Quote)
        Out += '"';
    if (StartsLikeFormula(Bytes))
        Out += '\'';
    for (const char B : Bytes) {
        if (B == '"')
            Out += '"';
        if (static_cast<unsigned char>(B) < 0x80)
            Out += B;
        else
            Out += sys::EncodeUtf8(sys::Windows1252ToUnicode(static_cast<unsigned char>(B)));
    }
    if (Quote)
        Out += '"';
}

// ---- Reading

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

// A header name as compared: without surrounding blanks, ASCII letters and the umlauts in lower case.
std::string Folded(std::string_view Name)
{
    while (!Name.empty() && (Name.front() == ' ' || Name.front() == '\t'))
        Name.remove_prefix(1);
    while (!Name.empty() && (Name.back() == ' ' || Name.back() == '\t' || Name.back() == '\r'))
        Name.remove_suffix(1);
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
    return !Record.QuotedText && std::all_of(Record.Fields.begin(), Record.Fields.end(), [](const std::string &F) {
        return std::all_of(F.begin(), F.end(), [](char C) { return IsBlankChar(C) || C == '\r'; });
    });
}

// Text without blanks around it. Loops rather than find_first_not_of, which looks up each character
// in the set by a library call: this runs for several cells of every row.
std::string_view Trimmed(std::string_view Text)
{
    while (!Text.empty() && IsBlankChar(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && IsBlankChar(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

// How many bytes of printable ASCII stand in Text from Pos on.
std::size_t PrintableAsciiRun(std::string_view Text, std::size_t Pos)
{
    std::size_t End = Pos;
    while (End < Text.size() && Text[End] >= 0x20 && Text[End] < 0x7F)
        ++End;
    return End - Pos;
}

// Checks one row and turns it into model values; each problem goes to Errors.
class TRowReader
{
public:
    TRowReader(const TRecord &Record, const THeader &Header, std::vector<TCsvError> &Errors)
        : Record(Record), Header(Header), Errors(Errors)
    {
    }

    // The text of column C as the model keeps it (Windows-1252), without the formula guard.
    std::string Text(std::size_t C)
    {
        std::string_view Value = Cell(C);
        if (Value.size() > 1 && Value.front() == '\'' && StartsLikeFormula(Value.substr(1)))
            Value.remove_prefix(1);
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

    std::int32_t Semester()
    {
        const std::string_view Value = Trimmed(Cell(colSemester));
        if (Value.size() == 2 && (Value[0] == 'S' || Value[0] == 's') && (Value[1] == 'S' || Value[1] == 's'))
            return 1;
        if (Value.size() == 2 && (Value[0] == 'W' || Value[0] == 'w') && (Value[1] == 'S' || Value[1] == 's'))
            return 2;
        if (Value.empty())
            Error(colSemester, TCsvProblem::NoValue);
        else
            Error(colSemester, TCsvProblem::NotSemester, {std::string(Value)});
        return 1;
    }

    std::int32_t Number(std::size_t C, std::int32_t Min, std::int32_t Max)
    {
        const std::string_view Value = Trimmed(Cell(C));
        if (Value.empty()) {
            Error(C, TCsvProblem::NoValue);
            return Min;
        }
        const bool Negative = Value.front() == '-';
        const std::string_view Digits = Value.substr(Negative ? 1 : 0);
        if (Digits.empty() || !std::all_of(Digits.begin(), Digits.end(), [](char D) { return D >= '0' && D <= '9'; })) {
            Error(C, TCsvProblem::NotNumber, {std::string(Value)});
            return Min;
        }
        std::int64_t Number = 0;
        for (const char D : Digits)
            Number = std::min<std::int64_t>(Number * 10 + (D - '0'), std::int64_t(1) << 40);
        if (Negative)
            Number = -Number;
        if (Number < Min || Number > Max) {
            Error(C, TCsvProblem::OutOfRange, {std::string(Value), std::to_string(Min), std::to_string(Max)});
            return Min;
        }
        return static_cast<std::int32_t>(Number);
    }

    bool HasSubject() const
    {
        for (const std::size_t C : {colFach, colKuerzel, colSemester, colStartjahr, colIntervall}) {
            if (!Trimmed(Cell(C)).empty())
                return true;
        }
        return false;
    }

    void Error(std::size_t C, TCsvProblem Problem, std::vector<std::string> Values = {})
    {
        Errors.push_back({Record.Line, PlanColumns[C], Problem, std::move(Values)});
    }

    // The cell of column C as the file holds it.
    const std::string &RawCell(std::size_t C) const
    {
        static const std::string Missing;
        const std::size_t I = *Header.Index[C];
        return I < Record.Fields.size() ? Record.Fields[I] : Missing;
    }

private:
    std::string_view Cell(std::size_t C) const { return RawCell(C); }

    const TRecord &Record;
    const THeader &Header;
    std::vector<TCsvError> &Errors;
};

// Whether A and B are the same subject of a professor: the same name and abbreviation.
bool SameFach(const TFachValues &A, const TFachValues &B)
{
    return A.Name == B.Name && A.Kuerzel == B.Kuerzel;
}

// The row's subject among a professor's subjects.
std::vector<TFachValues>::iterator FindFach(std::vector<TFachValues> &Faecher, const TFachValues &Fach)
{
    return std::find_if(Faecher.begin(), Faecher.end(), [&Fach](const TFachValues &F) { return SameFach(F, Fach); });
}

// A cheap key of a subject's name: its length and last eight bytes. Subjects with different keys are
// different; with the same key they are compared in full.
std::uint64_t FachKey(const TFachValues &Fach)
{
    const std::size_t Tail = std::min<std::size_t>(8, Fach.Name.size());
    std::uint64_t Key = 0;
    std::memcpy(&Key, Fach.Name.data() + Fach.Name.size() - Tail, Tail);
    return Key * 31 + Fach.Name.size();
}

// A subject that comes more than once keeps its first place and takes the values of its last row.
// Repeats are rare, and a professor's subject names mostly differ only near their end: the subjects
// kept so far are looked through by key, and compared in full only where the key is the same.
void KeepLastOfEachFach(std::vector<TFachValues> &Faecher)
{
    std::vector<std::uint64_t> Keys;
    Keys.reserve(Faecher.size());
    auto Kept = Faecher.begin();
    for (auto Fach = Faecher.begin(); Fach != Faecher.end(); ++Fach) {
        const std::uint64_t Key = FachKey(*Fach);
        auto Same = Kept;
        for (std::size_t I = 0; I < Keys.size(); ++I) {
            if (Keys[I] == Key && SameFach(Faecher[I], *Fach)) {
                Same = Faecher.begin() + std::ptrdiff_t(I);
                break;
            }
        }
        if (Same != Kept) {
            *Same = std::move(*Fach);
            continue;
        }
        if (Kept != Fach)
            *Kept = std::move(*Fach);
        ++Kept;
        Keys.push_back(Key);
    }
    Faecher.erase(Kept, Faecher.end());
}

// The professors of an import by name, in a table of their indexes (open addressing): one block for
// all of them, where a map would make a node and a copy of the name for each.
class TProfIndex
{
public:
    explicit TProfIndex(const std::vector<TProfValues> &Profs) : Profs(Profs) {}

    // The index of the professor named Name. A name not met before gets Profs.size(), the index it
    // has once the caller appends it, which the caller must do.
    std::size_t Find(const std::string &Name)
    {
        if ((Used + 1) * 2 > Slots.size())
            Grow();
        std::size_t Slot = Hash(Name) & (Slots.size() - 1);
        for (; Slots[Slot] != 0; Slot = (Slot + 1) & (Slots.size() - 1)) {
            if (Profs[Slots[Slot] - 1].Name == Name)
                return Slots[Slot] - 1;
        }
        Slots[Slot] = Profs.size() + 1;
        ++Used;
        return Profs.size();
    }

private:
    void Grow()
    {
        std::vector<std::size_t> Old(std::max<std::size_t>(64, Slots.size() * 2), 0);
        Old.swap(Slots);
        for (const std::size_t Entry : Old) {
            if (Entry == 0)
                continue;
            std::size_t Slot = Hash(Profs[Entry - 1].Name) & (Slots.size() - 1);
            while (Slots[Slot] != 0)
                Slot = (Slot + 1) & (Slots.size() - 1);
            Slots[Slot] = Entry;
        }
    }

    const std::vector<TProfValues> &Profs;
    std::hash<std::string> Hash;
    std::vector<std::size_t> Slots; // index + 1 of a professor, 0 for an empty slot
    std::size_t Used = 0;
};

} // namespace

std::string TCsvError::Reason() const
{
    const auto Value = [this](std::size_t I) { return I < Values.size() ? Values[I] : std::string(); };
    switch (Problem) {
    case TCsvProblem::NoHeader:
        return "die Kopfzeile fehlt";
    case TCsvProblem::MissingColumn:
        return "die Spalte " + Quoted(Value(0)) + " fehlt";
    case TCsvProblem::UnclosedQuote:
        return "ein Anführungszeichen wird nicht geschlossen";
    case TCsvProblem::NoName:
        return "der Name fehlt";
    case TCsvProblem::NoValue:
        return "der Wert fehlt";
    case TCsvProblem::NotSemester:
        return Quoted(Value(0)) + " ist weder SS noch WS";
    case TCsvProblem::NotNumber:
        return Quoted(Value(0)) + " ist keine Zahl";
    case TCsvProblem::OutOfRange:
        return Value(0) + " liegt nicht zwischen " + Value(1) + " und " + Value(2);
    case TCsvProblem::ControlCharacter:
        return "enthält ein Steuerzeichen (" + Value(0) + ")";
    case TCsvProblem::Unstorable:
        return "das Zeichen " + Quoted(Value(0)) + " (" + Value(1) + ") kann nicht gespeichert werden";
    }
    return {};
}

std::string TCsvError::Text() const
{
    std::string Result = "Zeile " + std::to_string(Line);
    if (!Column.empty())
        Result += ", " + Column;
    return Result + ": " + Reason();
}

std::string CsvTextCell(std::string_view Text)
{
    std::string Cell;
    if (StartsLikeFormula(Text))
        Cell += '\'';
    Cell += Text;
    if (!NeedsQuotes(Cell))
        return Cell;
    std::string QuotedCell = "\"";
    for (const char C : Cell) {
        if (C == '"')
            QuotedCell += '"';
        QuotedCell += C;
    }
    return QuotedCell + '"';
}

std::string PlanToCsv(const TDynaArray &Profs)
{
    std::string Out(Bom);
    // About what a row of usual names takes, so that the text grows seldom.
    Out.reserve(64 + std::size_t(Profs.Count()) * 10 * 64);
    for (std::size_t C = 0; C < ColumnCount; ++C)
        Out += std::string(C > 0 ? ";" : "") + PlanColumns[C];
    Out += "\r\n";
    for (std::uint32_t P = 0; P < Profs.Count(); ++P) {
        const TProfRec &Prof = ProfAt(Profs, P);
        if (Prof.Faecher->Count() == 0) {
            AppendTextCell(Out, Prof.Name);
            Out += ";;;;;\r\n";
        }
        for (std::uint32_t F = 0; F < Prof.Faecher->Count(); ++F) {
            const TFachRec &Fach = FachAt(*Prof.Faecher, F);
            AppendTextCell(Out, Prof.Name);
            Out += ';';
            AppendTextCell(Out, Fach.Name);
            Out += ';';
            AppendTextCell(Out, Fach.Kuerzel);
            Out += Fach.Semester == 1 ? ";SS;" : ";WS;";
            Out += std::to_string(Fach.StartJahr);
            Out += ';';
            Out += std::to_string(Fach.Interval);
            Out += "\r\n";
        }
    }
    return Out;
}

TPlanImport ReadPlanCsv(std::string_view Bytes)
{
    TPlanImport Result;
    if (Bytes.substr(0, Bom.size()) == Bom)
        Bytes.remove_prefix(Bom.size());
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
        HeaderLine = std::string_view(Text).substr(Start, End - Start);
        if (HeaderLine.find_first_not_of(" \t\r") != std::string_view::npos || End >= Text.size())
            break;
        Start = End + 1;
        ++Line;
    }
    if (HeaderLine.find_first_not_of(" \t\r") == std::string_view::npos) {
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
    TCsvParser Parser(std::string_view(Text).substr(std::min(BodyStart + 1, Text.size())), Header.Sep, Line + 1);
    TProfIndex ProfIndex(Result.Profs);
    TProfValues *Current = nullptr;
    std::string LastNameCell;
    TRecord Record;
    while (Parser.Next(Record)) {
        // A quote never closed took the rest of the file into one field: that row is not checked.
        if (Parser.Unclosed)
            break;
        if (IsBlank(Record))
            continue;
        TRowReader Row(Record, Header, Result.Errors);
        // A professor's rows mostly follow one another: the same cell as the row before is the same
        // professor, checked once.
        const std::string &NameCell = Row.RawCell(colProfessor);
        if (Result.Errors.empty() && Current && NameCell == LastNameCell) {
            // The professor of the row before.
        } else {
            const std::size_t ErrorsBefore = Result.Errors.size();
            const std::string Name = Row.Text(colProfessor);
            if (Name.empty() && Result.Errors.size() == ErrorsBefore)
                Row.Error(colProfessor, TCsvProblem::NoName);
            if (Result.Errors.empty()) {
                const std::size_t Index = ProfIndex.Find(Name);
                if (Index == Result.Profs.size())
                    Result.Profs.push_back({Name, {}});
                Current = &Result.Profs[Index];
                LastNameCell = NameCell;
            }
        }
        if (!Row.HasSubject())
            continue;
        TFachValues Fach;
        Fach.Name = Row.Text(colFach);
        Fach.Kuerzel = Row.Text(colKuerzel);
        Fach.Semester = Row.Semester();
        Fach.StartJahr = Row.Number(colStartjahr, 1900, 9999);
        Fach.Interval = Row.Number(colIntervall, 1, 9999);
        if (Result.Errors.empty())
            Current->Faecher.push_back(std::move(Fach));
    }
    if (Parser.Unclosed)
        Result.Errors.push_back({*Parser.Unclosed, {}, TCsvProblem::UnclosedQuote, {}});
    if (!Result.Errors.empty())
        Result.Profs.clear();
    return Result;
}

TPlanMerge PlanMerge(const TDynaArray &Profs, std::vector<TProfValues> Import)
{
    TPlanMerge Merge;
    std::unordered_map<std::string, std::uint32_t> RowOf;
    for (std::uint32_t P = Profs.Count(); P-- > 0;)
        RowOf[ProfAt(Profs, P).Name] = P;
    for (TProfValues &Prof : Import) {
        const auto Found = RowOf.find(Prof.Name);
        if (Found == RowOf.end()) {
            KeepLastOfEachFach(Prof.Faecher);
            ++Merge.AddedProfs;
            Merge.AddedFaecher += Prof.Faecher.size();
            Merge.Added.push_back(std::move(Prof));
            continue;
        }
        const TProfRec &Rec = ProfAt(Profs, Found->second);
        TProfValues After{Rec.Name, {}};
        for (std::uint32_t F = 0; F < Rec.Faecher->Count(); ++F) {
            const TFachRec &Fach = FachAt(*Rec.Faecher, F);
            After.Faecher.push_back({Fach.Name, Fach.Kuerzel, Fach.Semester, Fach.StartJahr, Fach.Interval});
        }
        const std::size_t Stored = After.Faecher.size();
        const std::vector<TFachValues> Before = After.Faecher;
        for (const TFachValues &Fach : Prof.Faecher) {
            if (auto Same = FindFach(After.Faecher, Fach); Same != After.Faecher.end())
                *Same = Fach;
            else
                After.Faecher.push_back(Fach);
        }
        for (std::size_t F = 0; F < Stored; ++F)
            Merge.ChangedFaecher += After.Faecher[F] == Before[F] ? 0 : 1;
        Merge.AddedFaecher += After.Faecher.size() - Stored;
        if (After.Faecher != Before)
            Merge.Changed.push_back({Found->second, std::move(After)});
    }
    return Merge;
}

std::string DescribeMerge(const TPlanMerge &Merge)
{
    const auto Count = [](std::size_t N, const char *One, const char *Many) {
        return std::to_string(N) + " " + (N == 1 ? One : Many);
    };
    std::string Added;
    if (Merge.AddedProfs > 0)
        Added = Count(Merge.AddedProfs, "Professor", "Professoren");
    if (Merge.AddedFaecher > 0)
        Added += (Added.empty() ? "" : " und ") + Count(Merge.AddedFaecher, "Fach", "Fächer");
    const std::string Changed = Merge.ChangedFaecher > 0 ? Count(Merge.ChangedFaecher, "Fach", "Fächer") : "";
    if (Added.empty() && Changed.empty())
        return "ändert nichts";
    if (Added.empty())
        return "ändert " + Changed;
    return "fügt " + Added + " hinzu" + (Changed.empty() ? "" : " und ändert " + Changed);
}

std::vector<TProfValues> ValuesBeforeMerge(TDynaArray &Profs, TFachRec *&CurFach, const TPlanMerge &Merge)
{
    std::vector<TProfValues> Before;
    for (const TPlanMerge::TChanged &Changed : Merge.Changed)
        Before.push_back(ProfValuesAt(Profs, CurFach, Changed.Row));
    return Before;
}

namespace {

// Takes back the first Changed changes and the first Added additions of a merge, the last first.
void Revert(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge,
            const std::vector<TProfValues> &Before, std::size_t Changed, std::size_t Added)
{
    while (Added-- > 0)
        RemoveProf(Profs, CurProf, CurFach, Profs.Count() - 1);
    while (Changed-- > 0) {
        Profs.Select(static_cast<std::int32_t>(Merge.Changed[Changed].Row));
        ReplaceProf(*CurProf, CurFach, Before[Changed].Name, Before[Changed].Faecher);
    }
}

} // namespace

void ApplyPlanMerge(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge)
{
    const std::vector<TProfValues> Before = ValuesBeforeMerge(Profs, CurFach, Merge);
    std::size_t Changed = 0, Added = 0;
    try {
        for (; Changed < Merge.Changed.size(); ++Changed) {
            Profs.Select(static_cast<std::int32_t>(Merge.Changed[Changed].Row));
            ReplaceProf(*CurProf, CurFach, Merge.Changed[Changed].After.Name, Merge.Changed[Changed].After.Faecher);
        }
        for (; Added < Merge.Added.size(); ++Added)
            AddProf(Profs, CurProf, CurFach, Merge.Added[Added].Name, Merge.Added[Added].Faecher);
    } catch (...) {
        // A professor that could not be given its new values whole is put back as well.
        Revert(Profs, CurProf, CurFach, Merge, Before, Changed < Merge.Changed.size() ? Changed + 1 : Changed, Added);
        throw;
    }
}

void UndoPlanMerge(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge,
                   const std::vector<TProfValues> &Before)
{
    Revert(Profs, CurProf, CurFach, Merge, Before, Merge.Changed.size(), Merge.Added.size());
}
