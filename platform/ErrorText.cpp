// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorText.h"

#include "model/Errors.h"
#include "platform/Ansi.h"

#include <QStringDecoder>

#include <new>
#include <string_view>

namespace platform {

QString Quoted(const QString &Text)
{
    return QStringLiteral("„%1“").arg(Text);
}

QString MessageText(std::string_view Message)
{
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString Text = Decoder(QByteArrayView(Message.data(), static_cast<qsizetype>(Message.size())));
    if (Decoder.hasError())
        return FromAnsi(Message);
    return Text;
}

QString ExceptionText(const std::exception &E)
{
    if (dynamic_cast<const std::bad_alloc *>(&E))
        return QString::fromUtf8(OutOfMemoryText());
    return MessageText(E.what());
}

} // namespace platform
