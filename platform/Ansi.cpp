#include "platform/Ansi.h"

#include <array>

namespace platform {

namespace {

// Code points of the bytes 0x80 to 0x9F. Every other byte is its own code point.
constexpr std::array<char16_t, 32> HighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of C, or -1 when Windows-1252 has none.
int AnsiByte(char16_t C)
{
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF))
        return C;
    for (std::size_t I = 0; I < HighTable.size(); ++I) {
        if (HighTable[I] == C)
            return static_cast<int>(0x80 + I);
    }
    return -1;
}

} // namespace

QString FromAnsi(std::string_view Bytes)
{
    QString Text;
    Text.reserve(static_cast<qsizetype>(Bytes.size()));
    for (char B : Bytes) {
        const auto U = static_cast<unsigned char>(B);
        Text.append(QChar(U >= 0x80 && U < 0xA0 ? HighTable[U - 0x80] : char16_t(U)));
    }
    return Text;
}

std::string ToAnsi(const QString &Text)
{
    std::string Bytes;
    Bytes.reserve(static_cast<std::size_t>(Text.size()));
    for (QChar C : Text) {
        const int B = AnsiByte(C.unicode());
        if (B < 0) {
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
    return AnsiByte(C.unicode()) >= 0;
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
    return IsAnsiText(Input) ? Acceptable : Invalid;
}

} // namespace platform
