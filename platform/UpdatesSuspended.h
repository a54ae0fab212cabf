// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace platform {

// Turns a widget's redrawing off for a refill and on again however the refill ends, so the widget
// is redrawn once per refill and not once per item.
class TUpdatesSuspended
{
public:
    explicit TUpdatesSuspended(QWidget *W) : W(W) { W->setUpdatesEnabled(false); }
    ~TUpdatesSuspended() { W->setUpdatesEnabled(true); }
    TUpdatesSuspended(const TUpdatesSuspended &) = delete;
    TUpdatesSuspended &operator=(const TUpdatesSuspended &) = delete;

private:
    QWidget *W;
};

} // namespace platform
