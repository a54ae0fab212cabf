// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/ListSemester.h"

namespace {

constexpr TLineAttrs HeaderAttrs{0, 0, 18};
constexpr TLineAttrs EntryAttrs{0, 0, 12};

} // namespace

bool IsDue(const TDueRule &Rule, std::int32_t SemesterIndex, std::int32_t Year)
{
    const std::int64_t Target = std::int64_t(SemesterIndex) + 1;
    // The stored start as it is, even with a code no step could carry it to.
    if (Rule.Semester == Target && Rule.StartJahr == Year)
        return true;
    // A step reaches the codes 1 and 2 after the start year, and in the start year any code up to 2 (a raw
    // code before any carry), which numbers the same way.
    const bool Reachable = Year > Rule.StartJahr ? Target == 1 || Target == 2 : Year == Rule.StartJahr && Target <= 2;
    if (!Reachable)
        return false;
    const std::int64_t Number = DueNumber(Rule, SemesterIndex, Year);
    return FirstDueNumber(Rule, Number) == Number;
}

namespace {

// Each subject due in the semester, in array order: Visit(Prof, Fach) for each. The list and its count
// share this one rule, so a count always matches the list.
//
// The listing walks the arrays as its command does (First and Next), and so leaves the cursor variables
// on the last professor and subject visited; the readers take records by index and move nothing.
template <class TVisit>
void ForEachDueWalked(TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year, const TVisit &Visit)
{
    Profs.First();
    while (Profs.Next()) {
        const auto *Prof = static_cast<const TProfRec *>(Profs.Current());
        if (!Prof->Faecher)
            continue;
        TDynaArray &Faecher = *Prof->Faecher;
        Faecher.First();
        while (Faecher.Next()) {
            const auto *Fach = static_cast<const TFachRec *>(Faecher.Current());
            if (IsDue(*Fach, SemesterIndex, Year))
                Visit(*Prof, *Fach);
        }
    }
}

template <class TVisit>
void ForEachDueByIndex(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year, const TVisit &Visit)
{
    for (std::uint32_t P = 0; P < Profs.Count(); ++P) {
        const TProfRec &Prof = ProfAt(Profs, P);
        if (!Prof.Faecher)
            continue;
        for (std::uint32_t F = 0; F < Prof.Faecher->Count(); ++F) {
            const TFachRec &Fach = FachAt(*Prof.Faecher, F);
            if (IsDue(Fach, SemesterIndex, Year))
                Visit(Prof, Fach);
        }
    }
}

// Collects what the list shows of each due subject.
struct TEntryCollector
{
    std::vector<TDueEntry> &Entries;
    void operator()(const TProfRec &Prof, const TFachRec &Fach) const
    {
        Entries.push_back({Prof.Name, Fach.Name, Fach.Kuerzel, DueRuleOf(Fach)});
    }
};

} // namespace

std::vector<TDueEntry> DueEntries(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year)
{
    std::vector<TDueEntry> Entries;
    ForEachDueByIndex(Profs, SemesterIndex, Year, TEntryCollector{Entries});
    return Entries;
}

std::size_t CountDue(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year)
{
    std::size_t Count = 0;
    ForEachDueByIndex(Profs, SemesterIndex, Year, [&Count](const TProfRec &, const TFachRec &) { ++Count; });
    return Count;
}

std::vector<TListLine> ListSemester(TDynaArray &Profs, std::int32_t SemesterIndex, const std::string &SemesterText,
                                    std::int32_t Year)
{
    return BuildSemesterList(Profs, SemesterIndex, SemesterText, Year).Lines;
}

TSemesterList BuildSemesterList(TDynaArray &Profs, std::int32_t SemesterIndex, const std::string &SemesterText,
                                std::int32_t Year)
{
    const std::string Spacer(13, ' ');
    TSemesterList List;
    std::vector<TListLine> &Lines = List.Lines;
    Lines.assign(4, TListLine{Spacer, std::nullopt});

    std::string Header = Spacer + "Evalutions Liste " + SemesterText + " " + std::to_string(Year);
    if (SemesterIndex == 1) {
        Header += '/';
        Header += std::to_string(std::int64_t(Year) + 1);
    }
    Lines.push_back({std::move(Header), HeaderAttrs});
    Lines.push_back({Spacer, HeaderAttrs});
    Lines.push_back({Spacer, HeaderAttrs});

    ForEachDueWalked(Profs, SemesterIndex, Year, TEntryCollector{List.Entries});
    for (const TDueEntry &Due : List.Entries) {
        std::string Entry(20, ' ');
        Entry += Due.Prof;
        Entry += " in ";
        Entry += Due.Fach;
        if (!Due.Kuerzel.empty()) {
            Entry += " (";
            Entry += Due.Kuerzel;
            Entry += ")";
        }
        Lines.push_back({std::move(Entry), EntryAttrs});
    }
    return List;
}
