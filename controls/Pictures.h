// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/Bitmap.h"

#include <QString>

// A button picture compiled into the program (res/pictures/<Name>.xpm), with the colour of its
// bottom-left pixel as its transparent colour. Empty when there is no picture of that name.
TBitmap ResourcePicture(const QString &Name);
