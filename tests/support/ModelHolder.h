// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ProfModel.h"

// The main window's model fields on their own; tests use TModelFixture, which builds on it.
using TModelHolder = TProfModel;
