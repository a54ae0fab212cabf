// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the output window's tests share: a small model for real evaluation lists, and showing the
// window modally while a test acts on it.

#include "controls/ButtonsXP.h"
#include "schedule/ListSemester.h"
#include "tests/support/ModelFixture.h"
#include "ui/AusgabeFUnit.h"

#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <functional>

// The attributes of a plain list line: black, 12 points.
inline constexpr TLineAttrs Black12{0x000000, 0, 12};

// Professors with subjects due and not due in the winter semester 2011 (the due ones are listed in
// DueIn2011Ws, in list order). "Jörg Müller" is stored in Windows-1252, as the data file holds it.
inline void FillWs2011(TModelFixture &Model)
{
    Model.AddProf("Prof. Dr. Anna Ahrens", {{"Analysis", "AN", 2, 2008, 3}, {"Lineare Algebra", "", 1, 2008, 2}});
    Model.AddProf("Prof. Dr. Bernd Bauer", {{"Chemie", "CH", 2, 2012, 2}, {"Physik", "PH", 2, 2011, 1}});
    Model.AddProf("Prof. Dr. J\xF6rg M\xFCller", {{"Informatik", "", 1, 2010, 1}});
    Model.AddProf("Prof. Dr. Ohne Fach");
}

inline const QStringList DueIn2011Ws{
    QStringLiteral("Prof. Dr. Anna Ahrens in Analysis (AN)"),
    QStringLiteral("Prof. Dr. Bernd Bauer in Physik (PH)"),
    QStringLiteral("Prof. Dr. Jörg Müller in Informatik"),
};

// Runs ShowList and, once the window is up, WhileShown; then presses OK. Returns false when the
// window was not visible while WhileShown ran (so a failed QVERIFY in there cannot go unnoticed,
// WhileShown reports through its own flags).
inline bool ShowListWhile(TAusgabeForm &Form, const std::vector<TListLine> &Lines,
                          const std::function<void()> &WhileShown = {})
{
    bool WasVisible = false;
    QTimer::singleShot(0, &Form, [&] {
        WasVisible = Form.isVisible() && Form.IsModalShowing();
        if (WhileShown)
            WhileShown();
        Form.BitBtn1->click();
    });
    Form.ShowList(Lines);
    return WasVisible && !Form.isVisible();
}

// The view's paragraphs as text.
inline QStringList Paragraphs(const QTextEdit *Edit)
{
    QStringList Result;
    for (QTextBlock B = Edit->document()->begin(); B.isValid(); B = B.next())
        Result << B.text();
    return Result;
}
