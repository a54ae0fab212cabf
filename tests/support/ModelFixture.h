#pragma once

#include "model/DataFile.h"
#include "tests/support/ModelHolder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <initializer_list>

// The main window's model fields, with what a test needs to fill and inspect them.
struct TModelFixture : TModelHolder
{
    struct TFach
    {
        QByteArray Name, Kuerzel;
        std::int32_t Semester, StartJahr, Interval;
    };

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

// Builders for data file bytes, written independently of the code under test.
inline QByteArray Le32(std::int32_t Value)
{
    QByteArray B(4, '\0');
    auto U = static_cast<std::uint32_t>(Value);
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

inline QByteArray ReadAllBytes(const QString &Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

inline bool WriteAllBytes(const QString &Path, const QByteArray &Bytes)
{
    QFile F(Path);
    return F.open(QIODevice::WriteOnly | QIODevice::Truncate) && F.write(Bytes) == Bytes.size();
}
