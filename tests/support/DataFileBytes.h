// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Data file bytes built by the tests themselves from the file format (little-endian 32-bit counts,
// each string preceded by its length), so that a test never reads back what the code under test
// wrote with the code under test alone.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

inline QByteArray Le32(std::int32_t Value)
{
    QByteArray B(4, '\0');
    const auto U = static_cast<std::uint32_t>(Value);
    for (int I = 0; I < 4; ++I)
        B[I] = char((U >> (8 * I)) & 0xFF);
    return B;
}

inline QByteArray Counted(const QByteArray &S)
{
    return Le32(std::int32_t(S.size())) + S;
}

inline QByteArray FachEntry(const QByteArray &Name, const QByteArray &Kuerzel, std::int32_t Semester,
                            std::int32_t StartJahr, std::int32_t Interval)
{
    return Counted(Name) + Counted(Kuerzel) + Le32(Semester) + Le32(StartJahr) + Le32(Interval);
}

// A subject and a professor as the data file holds them; strings in Windows-1252.
struct TFachBytes
{
    QByteArray Name;
    QByteArray Kuerzel;
    std::int32_t Semester, StartJahr, Interval;
};

struct TProfBytes
{
    QByteArray Name;
    QList<TFachBytes> Faecher;
};

// The whole data file for Profs, in their order.
inline QByteArray DataFileBytes(const QList<TProfBytes> &Profs)
{
    QByteArray B = Le32(std::int32_t(Profs.size()));
    for (const TProfBytes &P : Profs) {
        B += Counted(P.Name) + Le32(std::int32_t(P.Faecher.size()));
        for (const TFachBytes &F : P.Faecher)
            B += FachEntry(F.Name, F.Kuerzel, F.Semester, F.StartJahr, F.Interval);
    }
    return B;
}

// Three professors, not in alphabetical order, one without subjects, with Windows-1252 umlauts.
inline QList<TProfBytes> ThreeProfs()
{
    return {
        {"Prof. Dr. Zeller", {{"Mathematik", "MA", 1, 2020, 2}, {"Physik", "PH", 2, 2021, 4}}},
        {"Prof. Dr. M\xfcller", {}},
        {"Dr. Albrecht",
         {{"Gr\xf6\xdf"
           "enordnungen",
           "", 2, 2019, 3}}},
    };
}
