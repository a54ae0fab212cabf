// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanCsv.h"

#include "model/ProfRec.h"
#include "model/Semester.h"

#include <cstddef>

std::string PlanToCsv(const TDynaArray &Profs)
{
    std::string Out(CsvBom);
    // About what a row of usual names takes, so that the text grows seldom.
    Out.reserve(64 + std::size_t(Profs.Count()) * 10 * 64);
    for (std::size_t C = 0; C < std::size(PlanColumns); ++C) {
        if (C > 0)
            Out += ';';
        Out += PlanColumns[C];
    }
    Out += "\r\n";
    for (std::uint32_t P = 0; P < Profs.Count(); ++P) {
        const TProfRec &Prof = ProfAt(Profs, P);
        const std::string Number = ";" + std::to_string(std::uint64_t(P) + 1) + "\r\n";
        if (Prof.Faecher->Count() == 0) {
            AppendAnsiCsvTextCell(Out, Prof.Name);
            Out += ";;;;;";
            Out += Number;
        }
        for (std::uint32_t F = 0; F < Prof.Faecher->Count(); ++F) {
            const TFachRec &Fach = FachAt(*Prof.Faecher, F);
            AppendAnsiCsvTextCell(Out, Prof.Name);
            Out += ';';
            AppendAnsiCsvTextCell(Out, Fach.Name);
            Out += ';';
            AppendAnsiCsvTextCell(Out, Fach.Kuerzel);
            Out += ';';
            // A code other than the two semesters' is written as the number it is, so that the
            // import stores it again unchanged.
            if (Fach.Semester == SemesterCode(TSemester::SS) || Fach.Semester == SemesterCode(TSemester::WS))
                Out += SemesterAbbrev(SemesterOfCode(Fach.Semester));
            else
                Out += std::to_string(Fach.Semester);
            Out += ';';
            Out += std::to_string(Fach.StartJahr);
            Out += ';';
            Out += std::to_string(Fach.Interval);
            Out += Number;
        }
    }
    return Out;
}
