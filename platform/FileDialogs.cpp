// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileDialogs.h"

#include "platform/MessageBoxes.h"

#include <QFileDialog>
#include <QRegularExpression>

#include <utility>

namespace platform {

namespace {

TFileDialogHook &Hook()
{
    // Created on first use, so it does not depend on the order in which static objects are
    // initialized. Empty means the real dialogs.
    static TFileDialogHook Installed;
    return Installed;
}

} // namespace

TFileChoice AskFileName(TFileDialogKind Kind, QWidget *Parent, const QString &Caption, const QString &Proposed,
                        const QString &Filters)
{
    // The hook's answer is returned as it stands, and it is not given Parent.
    if (Hook())
        return Hook()(Kind, Caption, Proposed, Filters);
    TFileChoice Choice;
    if (Kind == TFileDialogKind::Save)
        Choice.FileName = QFileDialog::getSaveFileName(Parent, Caption, Proposed, Filters, &Choice.Filter);
    else
        Choice.FileName = QFileDialog::getOpenFileName(Parent, Caption, Proposed, Filters, &Choice.Filter);
    return Choice;
}

QString AskSaveFileName(QWidget *Parent, const QString &Caption, const QString &Proposed, const QString &Filters,
                        const std::function<QString(const QString &FileName)> &Refusal)
{
    QString Asked = Proposed;
    for (;;) {
        const TFileChoice Choice = AskFileName(TFileDialogKind::Save, Parent, Caption, Asked, Filters);
        if (Choice.FileName.isEmpty())
            return {};
        // Added before Refusal is asked, so that the check sees the very name that is returned.
        const QString FileName = WithFilterExtension(Choice.FileName, Choice.Filter);
        const QString Why = Refusal(FileName);
        if (Why.isEmpty())
            return FileName;
        ShowErrorBox(Why);
        // The name without the added extension: after "liste" was refused as "liste.csv", choosing
        // a *.txt filter gives "liste.txt", not "liste.csv.txt".
        Asked = Choice.FileName;
    }
}

TFileDialogHook SetFileDialogHook(TFileDialogHook NewHook)
{
    return std::exchange(Hook(), std::move(NewHook));
}

QString FilterExtension(const QString &Filter)
{
    // Takes the first pattern with a plain extension: "(*.png *.jpg)" gives ".png", while "(*)"
    // and "(*.*)" give none.
    static const QRegularExpression Pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
    const QRegularExpressionMatch Match = Pattern.match(Filter);
    return Match.hasMatch() ? Match.captured(1) : QString();
}

QString WithFilterExtension(const QString &FileName, const QString &Filter)
{
    const QString Extension = FilterExtension(Filter);
    // Case is ignored, so "LISTE.CSV" is kept as typed under a *.csv filter.
    if (Extension.isEmpty() || FileName.endsWith(Extension, Qt::CaseInsensitive))
        return FileName;
    return FileName + Extension;
}

} // namespace platform
