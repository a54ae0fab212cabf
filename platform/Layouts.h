// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QWidget>

// Small layouts the windows share.
namespace platform {

// A label over its field, as one column of a bar or a dialog; Spacing pixels between the two.
inline QVBoxLayout *LabelOver(QLabel *Label, QWidget *Field, int Spacing = 0)
{
    auto *Column = new QVBoxLayout;
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(Spacing);
    Column->addWidget(Label);
    Column->addWidget(Field);
    return Column;
}

// W alone in a row, centred: the layout of a dialog's bottom strip with its OK button. With Parent
// the row is that widget's layout.
inline QHBoxLayout *Centred(QWidget *W, QWidget *Parent = nullptr)
{
    auto *Row = Parent ? new QHBoxLayout(Parent) : new QHBoxLayout;
    Row->setContentsMargins(0, 0, 0, 0);
    Row->addStretch(1);
    Row->addWidget(W);
    Row->addStretch(1);
    return Row;
}

} // namespace platform
