// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DataFile.h"
#include "model/FachValues.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/ModelHolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

// The main window's model fields, with what a test needs to fill and inspect them.
struct TModelFixture : TModelHolder
{
    // The model's AddProf for a name written as bytes, which may hold any byte.
    void AddProf(const QByteArray &Name, std::initializer_list<TFachValues> Faecher = {})
    {
        ::AddProf(Profs, CurProf, CurFach, Name.toStdString(), Faecher);
    }

    // Every byte of every record and string, to show that a listing changed nothing.
    QByteArray Snapshot() const
    {
        QByteArray S;
        for (std::uint32_t P = 0; P < Profs.Count(); ++P) {
            const auto *Prof = static_cast<const TProfRec *>(Profs.Data()) + P;
            S += QByteArray(reinterpret_cast<const char *>(Prof), sizeof(TProfRec)) + Prof->Name + '|';
            for (std::uint32_t F = 0; F < Prof->Faecher->Count(); ++F) {
                const auto *Fach = static_cast<const TFachRec *>(Prof->Faecher->Data()) + F;
                S += QByteArray(reinterpret_cast<const char *>(Fach), sizeof(TFachRec)) + Fach->Name + '|' +
                     Fach->Kuerzel + '|';
            }
        }
        return S;
    }

    // One line per professor and subject; null strings or a missing subject array show up as such,
    // so the invariants are checked along the way.
    QStringList Describe()
    {
        QStringList Lines;
        Profs.First();
        while (Profs.Next()) {
            TProfRec *Prof = CurProf;
            if (!Prof->Name || !Prof->Faecher) {
                Lines << "BROKEN PROFESSOR";
                continue;
            }
            Lines << "P " + QString::fromLatin1(Prof->Name);
            Prof->Faecher->First();
            while (Prof->Faecher->Next()) {
                if (!CurFach->Name || !CurFach->Kuerzel) {
                    Lines << "BROKEN SUBJECT";
                    continue;
                }
                Lines << QString("  F %1|%2|%3|%4|%5")
                             .arg(QString::fromLatin1(CurFach->Name), QString::fromLatin1(CurFach->Kuerzel))
                             .arg(CurFach->Semester)
                             .arg(CurFach->StartJahr)
                             .arg(CurFach->Interval);
            }
        }
        return Lines;
    }
};
