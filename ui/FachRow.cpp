// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FachRow.h"

#include "model/Semester.h"
#include "platform/Ansi.h"

#include <limits>

namespace FachRow {

// Converts subjects between their stored values and the text cells of the table, one at a time or
// as whole lists. Cells and Values are the two directions, and both rely on the same column order.
// Writing accepts any value, while reading is strict for numbers: StrToInt throws, and the
// exception passes through Values, so one bad cell ends the conversion of the whole list.
// Semesters never fail, since text other than "SS" counts as "WS".
QString SemesterText(std::int32_t Semester)
{
    return QLatin1String(SemesterAbbrev(SemesterOfCode(Semester)));
}

std::int32_t SemesterCode(const QString &Text)
{
    // The leading :: is needed, because inside this namespace the plain name would find this
    // function and not the one that takes a TSemester.
    return ::SemesterCode(Text == QLatin1String(SemesterAbbrev(TSemester::SS)) ? TSemester::SS : TSemester::WS);
}

QString DecimalText(std::int32_t Value)
{
    return QString::number(Value);
}

std::int32_t StrToInt(const QString &Text)
{
    const auto NotAnInteger = [&Text] {
        return ENotAnInteger("'" + Text.toStdString() + "' is not a valid integer value");
    };
    qsizetype Pos = 0;
    const bool Negative = !Text.isEmpty() && Text[0] == u'-';
    if (!Text.isEmpty() && (Text[0] == u'-' || Text[0] == u'+'))
        ++Pos;
    // Catches empty text as well as a sign standing alone.
    if (Pos == Text.size())
        throw NotAnInteger();
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    constexpr long long Lowest = std::numeric_limits<std::int32_t>::min();
    long long Number = 0;
    for (; Pos < Text.size(); ++Pos) {
        const char16_t C = Text[Pos].unicode();
        if (C < u'0' || C > u'9')
            throw NotAnInteger();
        // "-12" runs through 0, -1 and -12. The range check after each digit stops a long text
        // before Number itself can overflow.
        Number = Number * 10 - (C - u'0');
        if (Number < Lowest)
            throw NotAnInteger();
    }
    // "2147483648" passes the loop, since its negative is just in range, and is refused here; with
    // a minus sign it is valid.
    if (!Negative && -Number > std::numeric_limits<std::int32_t>::max())
        throw NotAnInteger();
    return static_cast<std::int32_t>(Negative ? Number : -Number);
}

QStringList Cells(const TFachValues &Fach)
{
    return {platform::FromAnsi(Fach.Name), platform::FromAnsi(Fach.Kuerzel), SemesterText(Fach.Semester),
            DecimalText(Fach.StartJahr), DecimalText(Fach.Interval)};
}

TFachValues Values(const QStringList &Cells)
{
    const auto Cell = [&Cells](int Column) { return Column < Cells.size() ? Cells[Column] : QString(); };
    TFachValues Fach;
    Fach.Name = platform::ToAnsi(Cell(colFach));
    Fach.Kuerzel = platform::ToAnsi(Cell(colKuerzel));
    Fach.Semester = SemesterCode(Cell(colSemester));
    Fach.StartJahr = StrToInt(Cell(colStartJahr));
    Fach.Interval = StrToInt(Cell(colInterval));
    return Fach;
}

QList<QStringList> Rows(const std::vector<TFachValues> &Faecher)
{
    QList<QStringList> Result;
    Result.reserve(static_cast<qsizetype>(Faecher.size()));
    for (const TFachValues &Fach : Faecher)
        Result << Cells(Fach);
    return Result;
}

std::vector<TFachValues> Values(const QList<QStringList> &Rows)
{
    std::vector<TFachValues> Result;
    Result.reserve(static_cast<std::size_t>(Rows.size()));
    for (const QStringList &Row : Rows)
        Result.push_back(Values(Row));
    return Result;
}

} // namespace FachRow
