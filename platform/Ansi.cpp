// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Ansi.h"

#include "system/Windows1252.h"

namespace platform {

QString FromAnsi(std::string_view Bytes)
{
    QString Text;
    Text.reserve(static_cast<qsizetype>(Bytes.size()));
    for (char B : Bytes) {
        // Plain char may be signed, so the byte goes through unsigned char first: 0xE4 would
        // otherwise reach the table as -28 instead of 228.
        const auto U = static_cast<unsigned char>(B);
        Text.append(QChar(static_cast<char16_t>(sys::Windows1252ToUnicode(U))));
    }
    return Text;
}

std::string ToAnsi(const QString &Text)
{
    std::string Bytes;
    Bytes.reserve(static_cast<std::size_t>(Text.size()));
    for (QChar C : Text) {
        const int B = sys::Windows1252Byte(C.unicode());
        if (B < 0) {
            // Four-digit code for the message: 0x416 gives "416", then "0416". A character beyond
            // U+FFFF is two QChars, so the code named is that of one surrogate half.
            const QString Code = QString::number(C.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            throw EConvertError(
                QStringLiteral("Das Zeichen U+%1 kann nicht gespeichert werden").arg(Code).toStdString());
        }
        Bytes.push_back(static_cast<char>(B));
    }
    return Bytes;
}

bool IsAnsiChar(QChar C)
{
    return sys::Windows1252Byte(C.unicode()) >= 0;
}

bool IsAnsiText(const QString &Text)
{
    for (QChar C : Text) {
        if (C.unicode() == 0 || !IsAnsiChar(C))
            return false;
    }
    return true;
}

QValidator::State TAnsiValidator::validate(QString &Input, int &) const
{
    // Invalid rather than Intermediate makes the field drop the edit at once. Empty text is
    // Acceptable, so a field can be cleared.
    return IsAnsiText(Input) ? Acceptable : Invalid;
}

} // namespace platform
