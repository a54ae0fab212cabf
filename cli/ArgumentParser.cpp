// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentParser.h"

#include "platform/ErrorText.h"

#include <algorithm>
#include <utility>

using platform::Quoted;

// Take finds only what is already in the table, so every option is added before Parse. A name is
// not checked against earlier entries: Find would return the first that has it.
void TArgumentParser::AddOption(const QStringList &Names, const QString &ValueName)
{
    TOption Option;
    Option.Names = Names;
    Option.ValueName = ValueName;
    Options.push_back(std::move(Option));
}

// The pointer leads into Options itself, so it holds only until the next AddOption, which may move
// the entries.
TArgumentParser::TOption *TArgumentParser::Find(const QString &Name)
{
    const auto Named = [&Name](const TOption &O) { return O.Names.contains(Name); };
    const auto Found = std::find_if(Options.begin(), Options.end(), Named);
    return Found == Options.end() ? nullptr : &*Found;
}

const TArgumentParser::TOption *TArgumentParser::Find(const QString &Name) const
{
    // The cast lets both overloads share one search; the other Find changes nothing and the result
    // is const again.
    return const_cast<TArgumentParser *>(this)->Find(Name);
}

bool TArgumentParser::Take(const QString &Argument, const QString &Name, const QString *Inline,
                           const QStringList &Arguments, qsizetype &I)
{
    TOption *Option = Find(Name);
    if (!Option) {
        FError = QStringLiteral("%1 ist keine Option.").arg(Quoted(Argument));
        return false;
    }
    const QString Shown = (Name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + Name;
    if (Option->ValueName.isEmpty() && Inline) {
        FError = QStringLiteral("Die Option %1 nimmt keinen Wert: %2.").arg(Shown, Quoted(Argument));
        return false;
    }
    if (!Option->ValueName.isEmpty()) {
        if (Inline) {
            Option->Value = *Inline;
        } else if (I + 1 < Arguments.size()) {
            Option->Value = Arguments[++I];
        } else {
            FError = QStringLiteral("Nach der Option %1 fehlt %2.").arg(Shown, Option->ValueName);
            return false;
        }
    }
    // Only the first appearance is numbered: for "--a --b --a", a keeps 1 and b gets 2, though a's
    // value is the later one.
    if (!Option->Set)
        Option->Order = ++Given;
    Option->Set = true;
    return true;
}

// Stops at the first wrong argument, with what came before it already stored. Nothing is cleared
// at the start, so one parser serves one list of arguments.
bool TArgumentParser::Parse(const QStringList &Arguments)
{
    bool OptionsEnded = false;
    for (qsizetype I = 1; I < Arguments.size(); ++I) {
        const QString &Argument = Arguments[I];
        // The length is tested before Argument[1] is read, which a lone dash does not have.
        if (OptionsEnded || Argument.size() < 2 || !Argument.startsWith('-') || Argument[1].isDigit()) {
            FPositional << Argument;
        } else if (Argument == QLatin1String("--")) {
            OptionsEnded = true;
        } else if (Argument.startsWith(QLatin1String("--"))) {
            // Only the first "=" divides: "--pdf=a=b" has it at 5, so the name is the 3 characters
            // "pdf" and the value "a=b".
            const qsizetype Equals = Argument.indexOf('=');
            const QString Name = Argument.mid(2, Equals < 0 ? -1 : Equals - 2);
            const QString Inline = Equals < 0 ? QString() : Argument.mid(Equals + 1);
            // A long option has a long name: "--h" is no way to write -h.
            if (Name.size() < 2) {
                FError = QStringLiteral("%1 ist keine Option.").arg(Quoted(Argument));
                return false;
            }
            if (!Take(Argument, Name, Equals < 0 ? nullptr : &Inline, Arguments, I))
                return false;
        } else if (Argument.size() == 2) {
            if (!Take(Argument, Argument.mid(1), nullptr, Arguments, I))
                return false;
        } else {
            // Short options are not bundled: "-ab" is refused, not read as -a and -b.
            FError = QStringLiteral("%1 ist keine Option.").arg(Quoted(Argument));
            return false;
        }
    }
    return true;
}

bool TArgumentParser::IsSet(const QString &Name) const
{
    const TOption *Option = Find(Name);
    // A name that is not in the table counts as not given.
    return Option && Option->Set;
}

QString TArgumentParser::Value(const QString &Name) const
{
    const TOption *Option = Find(Name);
    return Option ? Option->Value : QString();
}

QStringList TArgumentParser::OptionNames() const
{
    std::vector<const TOption *> Set;
    for (const TOption &Option : Options) {
        if (Option.Set)
            Set.push_back(&Option);
    }
    // The numbers of given options all differ, so the order is fully determined.
    std::sort(Set.begin(), Set.end(), [](const TOption *A, const TOption *B) { return A->Order < B->Order; });
    QStringList Names;
    for (const TOption *Option : Set)
        Names << Option->Names.first();
    return Names;
}
