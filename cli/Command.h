// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class TArgumentParser;
struct TCommandEntry;

// The arguments of one command (without its name) and the options of the whole start.
class TCommand
{
public:
    // Parser must outlive the command.
    TCommand(const TArgumentParser &Parser, QStringList Arguments);

    // Fails with exWrongUse unless the command got between Entry's Min and Max arguments and no option
    // but the program's and its own.
    void Check(const TCommandEntry &Entry) const;

    const QString &At(qsizetype I) const { return Arguments[I]; }
    qsizetype Count() const { return Arguments.size(); }
    bool IsSet(const QString &Option) const;
    QString Value(const QString &Option) const;

private:
    const TArgumentParser &Parser;
    QStringList Arguments;
};
