// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AboutBoxUnit.h"

#include "controls/ButtonsXP.h"
#include "controls/Pictures.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "system/JpegImage.h"

#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

TAboutBox *AboutBox = nullptr;

const QString WebSiteAddress = QStringLiteral(SEMTARO_WEBSITE);

namespace {

const QColor PanelColor(240, 202, 166);
// The compiled-in product picture (ui/CMakeLists.txt, from res/about.jpg).
const QString PictureResource = QStringLiteral(":/about.jpg");

void OpenWithDesktop(const QUrl &Url)
{
    QDesktopServices::openUrl(Url);
}

TUrlOpener &CurrentUrlOpener()
{
    static TUrlOpener Opener = &OpenWithDesktop;
    return Opener;
}

// The picture through our own decoder on libjpeg, so that a damaged picture costs the picture and
// nothing else; a null pixmap when it cannot be decoded.
QPixmap PixmapFromJpeg(const QByteArray &Jpeg)
{
    const auto Image =
        sys::DecodeJpeg(reinterpret_cast<const std::uint8_t *>(Jpeg.constData()), std::size_t(Jpeg.size()));
    if (!Image)
        return {};
    // The QImage only borrows the decoded rows; fromImage copies them before they go.
    return QPixmap::fromImage(
        QImage(Image->Rgb.data(), Image->Width, Image->Height, Image->Width * 3, QImage::Format_RGB888));
}

QLabel *PanelLabel(const QString &Text, QWidget *Panel, bool WordWrap)
{
    auto *Label = new QLabel(Text, Panel);
    Label->setWordWrap(WordWrap);
    Label->setFocusPolicy(Qt::NoFocus);
    return Label;
}

} // namespace

TUrlOpener SetUrlOpener(TUrlOpener Opener)
{
    TUrlOpener Previous = std::move(CurrentUrlOpener());
    CurrentUrlOpener() = Opener ? std::move(Opener) : TUrlOpener(&OpenWithDesktop);
    return Previous;
}

QString FillInYear(const QString &Text, int Year)
{
    static const QString Placeholder = QStringLiteral("XXXX");
    const qsizetype At = Text.indexOf(Placeholder);
    if (At < 0)
        return Text;
    return QString(Text).replace(At, Placeholder.size(), QString::number(Year));
}

TAboutBox::TAboutBox() : platform::TForm(Qt::Dialog)
{
    platform::TBuildScope Building;
    setWindowTitle(tr("Info"));
    setFixedSize(664, 453);
    SetCenterOnScreen(true);

    Panel1 = new QFrame(this);
    Panel1->setFixedSize(649, 385);
    // A sunken box draws a lowered outer edge with a raised edge inside it.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    QPalette Colors = Panel1->palette();
    Colors.setColor(QPalette::Window, PanelColor);
    Colors.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(Colors);
    Panel1->setAutoFillBackground(true);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setFixedSize(306, 322);
    ProgramIcon->setAccessibleName(tr("Produktbild von Semtaro"));

    ProductName = PanelLabel(tr("Semtaro %1 – Evaluationsplanung für die Lehre").arg(platform::ApplicationVersion()),
                             Panel1, false);
    // QFont's pixel size is the em height, the height of the characters without the leading above
    // them: 24 gives a character height of 24 pixels. fontconfig stands Liberation Sans Narrow in
    // for Arial Narrow where that is missing.
    QFont Heading(QStringLiteral("Arial Narrow"));
    Heading.setPixelSize(24);
    Heading.setBold(true);
    ProductName->setFont(Heading);

    Copyright = PanelLabel(QStringLiteral("Copyright © XXXX Brenwick Software"), Panel1, false);
    Comments = PanelLabel(tr("Entwickelt von Brenwick Software für die Lehrevaluation eines "
                             "Fachbereichs. Fragen und Hinweise bitte an semtaro@brenwick.example."),
                          Panel1, true);
    Label1 = PanelLabel(tr("Über Brenwick"), Panel1, false);
    QFont Bold = Label1->font();
    Bold.setBold(true);
    Label1->setFont(Bold);
    Label2 = PanelLabel(tr("Software für Forschung und Lehre."), Panel1, false);
    Label3 = PanelLabel(tr("Wir schreiben überschaubare Werkzeuge, die eine Aufgabe der "
                           "Hochschulverwaltung gut erledigen. Auf unserer Webseite finden Sie "
                           "Neuigkeiten zu Semtaro, Antworten auf häufige Fragen und den Weg zu uns."),
                        Panel1, true);

    BitBtnXP1 = new TBitBtnXP(WebSiteAddress, Panel1);
    BitBtnXP1->SetGlyph(ResourcePicture(QStringLiteral("WEBSITE")));
    BitBtnXP1->setFixedHeight(31);

    BitBtn1 = new TBitBtnXP(this);
    BitBtn1->SetKind(bkOK);
    BitBtn1->setFixedSize(181, 37);

    // The right column beside the picture: maker, note, the words about the maker, the web button
    // at its foot.
    auto *Right = new QVBoxLayout;
    Right->setContentsMargins(0, 2, 0, 0);
    Right->setSpacing(6);
    Right->addWidget(Copyright);
    Right->addWidget(Comments);
    Right->addSpacing(14);
    Right->addWidget(Label1);
    Right->addWidget(Label2);
    Right->addSpacing(4);
    Right->addWidget(Label3);
    Right->addStretch(1);
    Right->addWidget(BitBtnXP1);

    auto *Body = new QHBoxLayout;
    Body->setContentsMargins(0, 0, 0, 0);
    Body->setSpacing(16);
    Body->addWidget(ProgramIcon, 0, Qt::AlignTop);
    Body->addLayout(Right, 1);

    auto *Inside = new QVBoxLayout(Panel1);
    Inside->setContentsMargins(10, 8, 14, 12);
    Inside->setSpacing(10);
    Inside->addWidget(ProductName);
    Inside->addLayout(Body, 1);

    // The panel near the top, OK centred in the strip under it.
    auto *Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 8, 0, 0);
    Column->setSpacing(0);
    Column->addWidget(Panel1, 0, Qt::AlignHCenter);
    Column->addStretch(1);
    Column->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    Column->addStretch(1);

    setTabOrder(BitBtnXP1, BitBtn1);
    BitBtnXP1->setFocus();
    BitBtnXP1->OnClick = [this] { BitBtnXP1Click(); };

    // The picture is decoded when the box is first shown: most runs never open it.
    platform::RunHandler([this] { FormCreate(); });
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate()
{
    Copyright->setText(FillInYear(Copyright->text(), platform::Today().Year));
}

void TAboutBox::BitBtnXP1Click()
{
    CurrentUrlOpener()(QUrl(WebSiteAddress));
}

void TAboutBox::LoadPicture(const QByteArray &Jpeg)
{
    ProgramIcon->setPixmap(PixmapFromJpeg(Jpeg));
    FPictureLoaded = true;
}

void TAboutBox::showEvent(QShowEvent *Event)
{
    if (!FPictureLoaded) {
        QFile Picture(PictureResource);
        LoadPicture(Picture.open(QIODevice::ReadOnly) ? Picture.readAll() : QByteArray());
    }
    platform::TForm::showEvent(Event);
}
