// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The arguments of a start read against a table of options, as getopt_long reads them, with every
// complaint in German. QCommandLineParser, which did this before, words its errors in English and
// reads "-2026" as the four short options -2, -0, -2 and -6, with no way to be told otherwise.
//
// Options may stand anywhere among the other arguments, which keep their order:
//   --name, --name VALUE, --name=VALUE   a long option; a value is the next argument whatever it is
//   -h                                   a short option (a single letter, no value)
//   -2026, -                             a dash before a digit, or a dash alone: an argument, not an
//                                        option, which the command checks as it checks any other
//   --                                   everything after it is an argument
// An option given twice has the value given last.
class TArgumentParser
{
public:
    // Adds an option under its names: one letter for a short name, more for a long one. ValueName
    // names its value in messages ("DATEI"); empty for a switch.
    void AddOption(const QStringList &Names, const QString &ValueName = {});

    // Reads Arguments, the program's name first. False when they are wrong: Error() says why.
    bool Parse(const QStringList &Arguments);
    // What is wrong with the arguments, one German sentence; empty after a good Parse.
    const QString &Error() const { return FError; }

    // Whether the option was given, under any of its names.
    bool IsSet(const QString &Name) const;
    // The value last given to the option; empty when it was not given.
    QString Value(const QString &Name) const;
    // The first name of every option given, once each, in the order of their first appearance.
    QStringList OptionNames() const;
    // The arguments that are no options, in their order.
    const QStringList &PositionalArguments() const { return FPositional; }

private:
    struct TOption
    {
        QStringList Names;
        QString ValueName;
        bool Set = false;
        QString Value;
        int Order = 0;
    };

    TOption *Find(const QString &Name);
    const TOption *Find(const QString &Name) const;
    // Reads the option Argument names, taking its value from Inline ("--pdf=x") or the argument after
    // it; false with FError set when it is wrong.
    bool Take(const QString &Argument, const QString &Name, const QString *Inline, const QStringList &Arguments,
              qsizetype &I);

    std::vector<TOption> Options;
    QStringList FPositional;
    QString FError;
    int Given = 0;
};
