// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QValidator>

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// The model keeps its strings as Windows-1252 bytes. These convert them for display and back.
// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// control characters of the same number, so every byte survives a round trip.

QString FromAnsi(std::string_view Bytes);

// A character that Windows-1252 cannot hold.
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws EConvertError when Text holds a character that Windows-1252 cannot hold. Text fields refuse
// such characters at entry (TAnsiValidator), so the error only reaches text that bypassed them.
std::string ToAnsi(const QString &Text);

// True when C has a Windows-1252 byte.
bool IsAnsiChar(QChar C);
// True when every character of Text can be typed into a field: it has a Windows-1252 byte and is
// not the zero character, which would cut the stored string short.
bool IsAnsiText(const QString &Text);

// Refuses any input with a character that IsAnsiText rejects; used by every text field.
class TAnsiValidator : public QValidator
{
    Q_OBJECT
public:
    explicit TAnsiValidator(QObject *Parent = nullptr) : QValidator(Parent) {}
    State validate(QString &Input, int &Pos) const override;
};

} // namespace platform
