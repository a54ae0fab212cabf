// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Edit.h"

#include "platform/Ansi.h"

#include <limits>

namespace platform {

TEdit::TEdit(QWidget *Parent) : QLineEdit(Parent)
{
    setValidator(new TAnsiValidator(this));
    // QLineEdit's own default is 32767 characters; longer text would be cut when set.
    setMaxLength(std::numeric_limits<int>::max());
}

TEdit::~TEdit() = default;

} // namespace platform
