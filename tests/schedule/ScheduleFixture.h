/*
 * Fills professor and subject records for a schedule test directly in memory. AddProf appends one
 * record to Profs and gives it a subject array of its own; Snapshot turns the whole model into
 * bytes that can be compared before and after a call. CurProf and CurFach are the cursor variables
 * the arrays are set up with, and the destructor hands both to ReleaseProfs together with Profs.
 */
#pragma once

#include "model/ProfRec.h"

#include <QByteArray>

#include <cstdint>
#include <initializer_list>

// The main window's model fields, filled the way the professor commands fill them; released on destruction.
struct TScheduleFixture
{
    struct TFach
    {
        QByteArray Name, Kuerzel;
        std::int32_t Semester, StartJahr, Interval;
    };

    TProfRec *CurProf = nullptr;
    TFachRec *CurFach = nullptr;
    TDynaArray Profs{sizeof(TProfRec), &CurProf};

    TScheduleFixture() = default;
    // Profs is built with the address of this object's CurProf, so a copy could be left tied to
    // the cursor of another fixture.
    TScheduleFixture(const TScheduleFixture &) = delete;
    TScheduleFixture &operator=(const TScheduleFixture &) = delete;
    ~TScheduleFixture() { ReleaseProfs(Profs, CurProf, CurFach); }

    void AddProf(const QByteArray &Name, std::initializer_list<TFach> Faecher = {})
    {
        auto *Prof = static_cast<TProfRec *>(Profs.Add());
        AllocPChar(Prof->Name, Name.toStdString());
        Prof->Faecher = NewFaecher(CurFach);
        for (const TFach &F : Faecher) {
            auto *Fach = static_cast<TFachRec *>(Prof->Faecher->Add());
            AllocPChar(Fach->Name, F.Name.toStdString());
            AllocPChar(Fach->Kuerzel, F.Kuerzel.toStdString());
            Fach->Semester = F.Semester;
            Fach->StartJahr = F.StartJahr;
            Fach->Interval = F.Interval;
        }
    }

    // Every byte of every record and string, to show that a listing changed nothing.
    QByteArray Snapshot() const
    {
        QByteArray S;
        for (std::uint32_t P = 0; P < Profs.Count(); ++P) {
            const auto *Prof = static_cast<const TProfRec *>(Profs.Data()) + P;
            // The raw record bytes include the pointers, so a string replaced by an equal one
            // elsewhere shows up too. Snapshots therefore compare only within one fixture.
            S += QByteArray(reinterpret_cast<const char *>(Prof), sizeof(TProfRec)) + Prof->Name + '|';
            for (std::uint32_t F = 0; F < Prof->Faecher->Count(); ++F) {
                const auto *Fach = static_cast<const TFachRec *>(Prof->Faecher->Data()) + F;
                S += QByteArray(reinterpret_cast<const char *>(Fach), sizeof(TFachRec)) + Fach->Name + '|' +
                     Fach->Kuerzel + '|';
            }
        }
        return S;
    }
};
