// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Form.h"

#include <QString>

#include <functional>

class QByteArray;
class QFrame;
class QLabel;
class QUrl;

class TBitBtnXP;

// The maker's web site: a build setting (the CMake cache variable SEMTARO_WEBSITE). The About box
// shows it on its web button and asks the desktop to open it.
extern const QString WebSiteAddress;

// How the web button opens an address: by default the desktop's handler (QDesktopServices, which
// runs xdg-open here). Installs Opener and returns the previous one; an empty one returns to the
// desktop's. Tests install one that records the address instead of starting a browser.
using TUrlOpener = std::function<void(const QUrl &)>;
TUrlOpener SetUrlOpener(TUrlOpener Opener);

// Text with its first "XXXX" replaced by Year in decimal; any later "XXXX" stays as it is.
QString FillInYear(const QString &Text, int Year);

// The About box: the product picture, the product's name, the maker and its web site on a coloured
// panel, and OK under it. Created once at start-up and kept hidden until a command shows it
// modally. There is no Cancel button, so Escape does nothing; OK and the title bar close it.
class TAboutBox : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAboutBox)
public:
    TAboutBox();
    ~TAboutBox() override;

    // Controls, in their order of creation. All but BitBtn1 lie on Panel1.
    QFrame *Panel1;
    QLabel *ProgramIcon;
    QLabel *ProductName;
    QLabel *Copyright;
    QLabel *Comments;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    TBitBtnXP *BitBtnXP1;
    TBitBtnXP *BitBtn1;

    // Runs once, at the end of the constructor: the copyright line gets the year of the layer's
    // clock (platform::Today), which it then keeps however long the program runs.
    void FormCreate();
    // The web button: asks the desktop to open WebSiteAddress. The box stays open, and whether the
    // desktop could open it is not asked.
    void BitBtnXP1Click();

    // Shows the picture that the JPEG file Jpeg holds, or no picture when it cannot be decoded.
    // Without a call before, the box shows its compiled-in picture, decoded at its first showing.
    void LoadPicture(const QByteArray &Jpeg);

protected:
    void showEvent(QShowEvent *Event) override;

private:
    bool FPictureLoaded = false;
};

// The one instance, set by the program while it runs (null before and after).
extern TAboutBox *AboutBox;
