// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace platform {

// The one-line text field of every window. Typing and pasting refuse characters that Windows-1252
// cannot hold, so what is shown can be stored unchanged. No length limit beyond memory.
class TEdit : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEdit)
public:
    explicit TEdit(QWidget *Parent = nullptr);
    ~TEdit() override;
};

} // namespace platform
