// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonsXP.h"
#include "controls/GlyphList.h"
#include "platform/Form.h"
#include "platform/Help.h"
#include "platform/Themes.h"

#include "tests/support/HelpHookGuard.h"
#include "tests/support/ShowActive.h"

#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>

// A change made to a button, for the tables.
using TChange = std::function<void(TBitBtnXP &)>;
// The data tables store their cells by meta-type, so a column can hold a std::function only if the
// type is known to Qt's meta-type system. kindTurnsCustom uses this for its two TChange columns.
Q_DECLARE_METATYPE(TChange)

namespace {

using TThemedGuard = THookGuard<bool, &platform::SetAppThemed>;

// Colours no style mixes by itself, one for each role the faces use.
const QColor Face(200, 190, 180);
const QColor Lit(250, 250, 240);
const QColor Shaded(110, 100, 90);
const QColor Frame(20, 160, 40); // the window-frame colour
const QColor Text(10, 20, 120);
const QColor Below(255, 0, 255); // what the image holds before the button paints

// The glyph's marker pixel: red, with blue all around it, so a picture one pixel off misses it.
const QPoint Marker(3, 3);
const QColor MarkerColour(255, 0, 0);

// Two 16 x 16 images side by side, blue with the red marker in both; the bottom-left pixel of each,
// olive, is its transparent colour.
TBitmap MarkerGlyph()
{
    // The image is twice as wide as high, and SetGlyph reads such a strip as two pictures:
    // glyphCountAndMarginLimits expects NumGlyphs() to be 2 without having set it.
    QImage Image(32, 16, QImage::Format_RGB32);
    Image.fill(QColor(0, 0, 255));
    // The marker is at the same place in both halves, 3, 3 and 19, 3, so its position inside a
    // single picture is the same whichever of the two is drawn.
    Image.setPixelColor(Marker, MarkerColour);
    Image.setPixelColor(Marker + QPoint(16, 0), MarkerColour);
    Image.setPixelColor(0, 15, QColor(128, 128, 0));
    Image.setPixelColor(16, 15, QColor(128, 128, 0));
    return TBitmap(Image);
}

// One 16 x 16 image, olive (its transparent colour) with a black 4 x 4 block at 5, 5: disabled, the
// block is etched, button shadow on it and button highlight 1 pixel right and down.
TBitmap BlockGlyph()
{
    QImage Image(16, 16, QImage::Format_RGB32);
    Image.fill(QColor(128, 128, 0));
    // The block covers 5 to 8 both ways, and its copy moved 1 right and down covers 6 to 9. So 5,
    // 5 belongs to the block alone and 9, 9 to the copy alone; disabledPictureFollowsColours
    // samples exactly these two pixels.
    for (int Y = 5; Y < 9; ++Y) {
        for (int X = 5; X < 9; ++X)
            Image.setPixelColor(X, Y, Qt::black);
    }
    return TBitmap(Image);
}

QFont PixelFont()
{
    QFont Font(QStringLiteral("DejaVu Sans"), 9);
    // Without antialiasing each caption pixel has either the full text colour or none of it. The
    // tests count pixels by exact colour, and blended edge pixels would escape those counts.
    Font.setStyleStrategy(QFont::NoAntialias);
    return Font;
}

// A 75 x 25 button with the test colours and font.
void Prepare(TBitBtnXP &Button)
{
    // Starts from the button's own palette, so the roles not set here keep their values. Each role
    // that is set gets a colour of its own, which lets a test tell from one pixel which role
    // painted it.
    QPalette Colours = Button.palette();
    Colours.setColor(QPalette::Button, Face);
    Colours.setColor(QPalette::Light, Lit);
    Colours.setColor(QPalette::Dark, Shaded);
    Colours.setColor(QPalette::Shadow, Frame);
    Colours.setColor(QPalette::ButtonText, Text);
    Button.setPalette(Colours);
    Button.setFont(PixelFont());
    // The tests rely on this size for their fixed sample points, such as row 12 for the middle of
    // the height and column 30 for a place well away from the corners, and for their content
    // rectangles.
    Button.resize(75, 25);
}

// Calls PaintButton directly on an image, so the pressed and focused looks come from the two
// arguments and need no mouse, no real focus and no shown window. The enabled state and the Enter
// look are still taken from the button itself, so set them before the call.
QImage Paint(TBitBtnXP &Button, bool Down, bool HasFocus)
{
    QImage Image(Button.size(), QImage::Format_ARGB32);
    // A pixel that PaintButton leaves out keeps this colour, so an unpainted corner shows up as a
    // difference instead of passing for the face colour.
    Image.fill(Below);
    QPainter Painter(&Image);
    Button.PaintButton(Painter, Down, HasFocus);
    // The painter has to let go of the image before it is returned, because an image must not be
    // moved or destroyed while a painter is still active on it.
    Painter.end();
    return Image;
}

QColor At(const QImage &Image, int X, int Y)
{
    return Image.pixelColor(X, Y);
}

// A window with a line edit, an OK button and a plain button, for tests that need real focus, keys
// or mouse input. The children are created in the order Edit, Ok, Other, which is also their Tab
// order; activeLookFollowsEnterButton depends on it.
class TButtonForm : public platform::TForm
{
public:
    TButtonForm() : platform::TForm(Qt::Dialog)
    {
        auto *Column = new QVBoxLayout(this);
        Edit = new QLineEdit(this);
        Ok = new TBitBtnXP(this);
        // The kind also makes this the default button, the one that has the Enter look while the
        // focus is in the line edit.
        Ok->SetKind(bkOK);
        Other = new TBitBtnXP(QStringLiteral("Fach &löschen"), this);
        for (QWidget *W : std::initializer_list<QWidget *>{Edit, Ok, Other})
            Column->addWidget(W);
    }

    // The three children belong to the form through their parent, so these pointers are valid as
    // long as the form lives and must not be deleted by a test.
    QLineEdit *Edit;
    TBitBtnXP *Ok;
    TBitBtnXP *Other;
};

} // namespace

// Qt Test runs the private slots in the order declared here, initTestCase first. A slot with a
// partner ending in _data runs once for each row of that table, and its QFETCH calls must use the
// column names and types declared there. A failed check returns from the slot at once, so whatever
// a test changes globally has to be undone by a guard object and not by a last statement.
class TstButtonsXP : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kindBringsCaptionRolesAndPicture_data();
    void kindBringsCaptionRolesAndPicture();
    void laterKindReplacesRoles();
    void customKindKeepsEverything();
    void kindTurnsCustom_data();
    void kindTurnsCustom();
    void glyphCountAndMarginLimits();
    void firstShowMakesStateImage_data();
    void firstShowMakesStateImage();
    void doubleClickGivesTwoClicks_data();
    void doubleClickGivesTwoClicks();
    void helpButton_data();
    void helpButton();
    void closeButton_data();
    void closeButton();
    void themedDecision_data();
    void themedDecision();
    void classicRaisedFace_data();
    void classicRaisedFace();
    void classicPressedFace();
    void focusRectangle_data();
    void focusRectangle();
    void themedFaceStates();
    void themedFaceHasNoFrameOutline();
    void contentPlacedAndMovedWhenPressed_data();
    void contentPlacedAndMovedWhenPressed();
    void disabledCaptionIsEtched();
    void disabledPictureFollowsColours_data();
    void disabledPictureFollowsColours();
    void activeLookFollowsEnterButton();
    void sizeMakesRoomForPicture();
    void accelerator_data();
    void accelerator();
};

void TstButtonsXP::initTestCase()
{
    // The themed tests need a style for which IsThemeActive() is true. This style stays set for
    // the whole run, and themedDecision, which changes it, puts it back.
    QApplication::setStyle(QStringLiteral("fusion"));
    QVERIFY(platform::IsThemeActive());
    // Qt silently takes another font when the requested one is missing, and the caption
    // measurements would then rest on unknown metrics. A failure in initTestCase stops the run
    // before any other test.
    QVERIFY(QFontInfo(PixelFont()).family().contains(QLatin1String("DejaVu")));
}

void TstButtonsXP::kindBringsCaptionRolesAndPicture_data()
{
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<bool>("Building");
    QTest::addColumn<int>("Kind");
    QTest::addColumn<QString>("Shown");
    QTest::addColumn<bool>("Default");
    QTest::addColumn<bool>("Cancel");
    QTest::addColumn<int>("Result");
    // The rows cover the caption rule: while building, a caption already set wins and only an
    // empty one is filled from the kind; at run time the kind's caption replaces whatever was
    // there. The roles and the modal result come from the kind in both cases.
    QTest::newRow("OK while building, no caption: the kind's")
        << QString() << true << int(bkOK) << "OK" << true << false << int(platform::mrOk);
    QTest::newRow("Cancel while building after a caption: kept")
        << "Beenden" << true << int(bkCancel) << "Beenden" << false << true << int(platform::mrCancel);
    QTest::newRow("Retry at run time: replaces the caption")
        << "Professor bearbeiten" << false << int(bkRetry) << "&Retry" << false << false << int(platform::mrRetry);
    QTest::newRow("No at run time") << "Nein danke" << false << int(bkNo) << "&No" << false << true
                                    << int(platform::mrNo);
    // Although the count cannot be worked out from this picture's width and height, the test
    // expects 2 here as for the other kinds, so the count has to come with the kind.
    QTest::newRow("All: the picture's shape gives no count")
        << QString() << true << int(bkAll) << "&All" << false << false << int(platform::mrAll);
}

void TstButtonsXP::kindBringsCaptionRolesAndPicture()
{
    QFETCH(QString, Caption);
    QFETCH(bool, Building);
    QFETCH(int, Kind);
    QFETCH(QString, Shown);
    QFETCH(bool, Default);
    QFETCH(bool, Cancel);
    QFETCH(int, Result);
    const auto K = static_cast<TBitBtnXPKind>(Kind);
    TBitBtnXP Button(Caption, nullptr);
    {
        // The optional lets the scope exist for some rows only, yet last until the end of the
        // block. An object created inside the if would be gone again before SetKind runs.
        std::optional<platform::TBuildScope> Scope;
        if (Building)
            Scope.emplace();
        Button.SetKind(K);
    }
    QCOMPARE(Button.Caption(), Shown);
    QCOMPARE(Button.Default(), Default);
    QCOMPARE(Button.Cancel(), Cancel);
    QCOMPARE(Button.ModalResult(), Result);
    QCOMPARE(Button.Kind(), K);
    // Two empty pictures would also compare equal, so this check has to come before the next one
    // for that one to mean anything.
    QVERIFY(!KindBitmap(K).Empty());
    QCOMPARE(Button.Glyph().Image(), KindBitmap(K).Image());
    QCOMPARE(Button.NumGlyphs(), 2);
    // A picture that came with the kind does not count as replaced; in kindTurnsCustom, a glyph
    // set from outside turns the kind custom.
    QVERIFY(!Button.GlyphReplaced());
}

// Walks one button through four kinds to show that roles are replaced and not added up: going from
// bkOK to bkAll drops the default role, and going from bkNo to bkYes drops the cancel role while
// setting the default one.
void TstButtonsXP::laterKindReplacesRoles()
{
    TBitBtnXP Button;
    Button.SetKind(bkOK);
    Button.SetKind(bkAll);
    QVERIFY(!Button.Default());
    QCOMPARE(Button.ModalResult(), int(platform::mrAll));
    Button.SetKind(bkNo);
    QVERIFY(Button.Cancel());
    Button.SetKind(bkYes);
    QVERIFY(!Button.Cancel());
    QVERIFY(Button.Default());
}

void TstButtonsXP::customKindKeepsEverything()
{
    TBitBtnXP Button;
    Button.SetKind(bkOK);
    // Keeps the picture from before the change, so the later comparison is with what the button
    // really showed and not with a freshly fetched kind picture.
    const QImage Picture = Button.Glyph().Image();
    Button.SetKind(bkCustom);
    QCOMPARE(Button.Kind(), bkCustom);
    QCOMPARE(Button.Caption(), QStringLiteral("OK"));
    QCOMPARE(Button.Glyph().Image(), Picture);
    // Guards the comparison above, which would also hold if the button had had no picture either
    // before or after.
    QVERIFY(!Picture.isNull());
    QVERIFY(Button.Default());
    QCOMPARE(Button.ModalResult(), int(platform::mrOk));
}

// Each row pairs a change with the call that puts the old value back. The last column says whether
// the change turns an OK button custom; changing the caption is the one change here that does not.
void TstButtonsXP::kindTurnsCustom_data()
{
    QTest::addColumn<TChange>("Change");
    QTest::addColumn<TChange>("SetBack");
    QTest::addColumn<bool>("Custom");
    QTest::newRow("untouched: stays OK") << TChange([](TBitBtnXP &) {}) << TChange([](TBitBtnXP &) {}) << false;
    QTest::newRow("caption changed: stays OK")
        << TChange([](TBitBtnXP &B) { B.SetCaption(QStringLiteral("Speichern")); })
        << TChange([](TBitBtnXP &B) { B.SetCaption(QStringLiteral("OK")); }) << false;
    QTest::newRow("modal result changed") << TChange([](TBitBtnXP &B) { B.SetModalResult(platform::mrNone); })
                                          << TChange([](TBitBtnXP &B) { B.SetModalResult(platform::mrOk); }) << true;
    QTest::newRow("default cleared") << TChange([](TBitBtnXP &B) { B.SetDefault(false); })
                                     << TChange([](TBitBtnXP &B) { B.SetDefault(true); }) << true;
    QTest::newRow("cancel set") << TChange([](TBitBtnXP &B) { B.SetCancel(true); })
                                << TChange([](TBitBtnXP &B) { B.SetCancel(false); }) << true;
    QTest::newRow("glyph replaced") << TChange([](TBitBtnXP &B) { B.SetGlyph(MarkerGlyph()); })
                                    << TChange([](TBitBtnXP &B) { B.SetGlyph(KindBitmap(bkOK)); }) << true;
}

// The same kind is expected before and after SetBack, because the turn to custom goes one way:
// setting the modal result to mrNone gives bkCustom, and setting it to mrOk again leaves bkCustom.
void TstButtonsXP::kindTurnsCustom()
{
    QFETCH(TChange, Change);
    QFETCH(TChange, SetBack);
    QFETCH(bool, Custom);
    TBitBtnXP Button;
    Button.SetKind(bkOK);
    Change(Button);
    const TBitBtnXPKind Expected = Custom ? bkCustom : bkOK;
    QCOMPARE(Button.Kind(), Expected);
    SetBack(Button);
    QCOMPARE(Button.Kind(), Expected);
}

void TstButtonsXP::glyphCountAndMarginLimits()
{
    TBitBtnXP Button;
    Button.SetGlyph(MarkerGlyph());
    QCOMPARE(Button.NumGlyphs(), 2);
    // A count above the limit is cut to 4, while 0 leaves the count as it was. The 0 is tried
    // while the count is 4, so a rule that raised it to 1 would be noticed.
    Button.SetNumGlyphs(7);
    QCOMPARE(Button.NumGlyphs(), 4);
    Button.SetNumGlyphs(0);
    QCOMPARE(Button.NumGlyphs(), 4);
    Button.SetNumGlyphs(1);
    QCOMPARE(Button.NumGlyphs(), 1);

    QCOMPARE(Button.Margin(), -1);
    // A margin of 3 is set first so that the refused -2 has something to leave in place. The
    // initial value, -1, is the lowest one accepted and can be set again later.
    Button.SetMargin(3);
    Button.SetMargin(-2);
    QCOMPARE(Button.Margin(), 3);
    Button.SetMargin(-1);
    QCOMPARE(Button.Margin(), -1);
}

void TstButtonsXP::firstShowMakesStateImage_data()
{
    QTest::addColumn<bool>("Enabled");
    QTest::addColumn<int>("State");
    QTest::newRow("enabled: the normal image") << true << int(gsUp);
    QTest::newRow("disabled: the disabled image") << false << int(gsDisabled);
}

// The image for a state is made when the button is first shown, not when the glyph is set:
// StateSlot gives -1 until then. The enabled state is set before show(), as it decides which image
// gets made.
void TstButtonsXP::firstShowMakesStateImage()
{
    QFETCH(bool, Enabled);
    QFETCH(int, State);
    TBitBtnXP Button;
    Button.SetGlyph(MarkerGlyph());
    Button.setEnabled(Enabled);
    QCOMPARE(Button.GlyphSet().StateSlot(static_cast<TGlyphState>(State)), -1);
    Button.show();
    QVERIFY(Button.GlyphSet().StateSlot(static_cast<TGlyphState>(State)) != -1);
}

void TstButtonsXP::doubleClickGivesTwoClicks_data()
{
    QTest::addColumn<bool>("ByHand");
    QTest::newRow("double click on the window") << false;
    QTest::newRow("press, release, double-click press, release") << true;
}

// Qt delivers the second press of a fast pair as a double-click event in place of an ordinary
// press. A button that ignored that event would count one click here; two are expected, whichever
// way the events arrive.
void TstButtonsXP::doubleClickGivesTwoClicks()
{
    QFETCH(bool, ByHand);
    TButtonForm Form;
    // The form has to be shown first: windowHandle() gives no window before that, and the layout
    // has not yet placed the button.
    QVERIFY(ShowActive(&Form));
    int Clicks = 0;
    Form.Other->OnClick = [&Clicks] { ++Clicks; };
    const QPoint Middle = Form.Other->rect().center();
    if (ByHand) {
        QTest::mousePress(Form.Other, Qt::LeftButton, {}, Middle);
        QTest::mouseRelease(Form.Other, Qt::LeftButton, {}, Middle);
        const QPointF Local(Middle);
        // The event is built by hand so that it replaces the second press exactly. It needs the
        // position both in the button and on the screen, and names the left button both as the
        // cause and as held down.
        QMouseEvent Double(QEvent::MouseButtonDblClick, Local, Form.Other->mapToGlobal(Local), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.Other, &Double);
        QTest::mouseRelease(Form.Other, Qt::LeftButton, {}, Middle);
    } else {
        // Through the window, as the window system delivers it: press, release, press, release, the
        // second press a double click.
        QTest::mouseDClick(Form.windowHandle(), Qt::LeftButton, {}, Form.Other->mapTo(&Form, Middle));
    }
    QCOMPARE(Clicks, 2);
}

// A context of 0 means that none is set. The Shown column is the topic expected, with 0 standing
// for no topic at all and the button's own handler running instead.
void TstButtonsXP::helpButton_data()
{
    QTest::addColumn<int>("OnWindow");
    QTest::addColumn<int>("OnPanel");
    QTest::addColumn<int>("Shown");
    QTest::newRow("no help context: the handler runs") << 0 << 0 << 0;
    QTest::newRow("context on its window: that topic") << 1234 << 0 << 1234;
    QTest::newRow("context on the panel: the nearer one") << 1234 << 77 << 77;
}

// The button sits on a panel on the form, so there are two levels at which a context can be found.
// With 1234 on the form and 77 on the panel, Topics becomes {77} and the handler is not called;
// with 0 on both, Topics stays empty and the handler runs once.
void TstButtonsXP::helpButton()
{
    QFETCH(int, OnWindow);
    QFETCH(int, OnPanel);
    QFETCH(int, Shown);
    platform::TForm Form;
    auto *Panel = new QWidget(&Form);
    auto *Button = new TBitBtnXP(Panel);
    Button->SetKind(bkHelp);
    platform::SetHelpContext(&Form, OnWindow);
    platform::SetHelpContext(Panel, OnPanel);
    // Declared before the hook guard, whose function refers to it, so the list is destroyed after
    // the guard.
    QList<int> Topics;
    const THelpHookGuard Hook([&Topics](int Context) { Topics << Context; });
    int Handled = 0;
    Button->OnClick = [&Handled] { ++Handled; };
    Button->click();
    QCOMPARE(Topics, Shown ? QList<int>{Shown} : QList<int>{});
    QCOMPARE(Handled, Shown ? 0 : 1);
}

void TstButtonsXP::closeButton_data()
{
    QTest::addColumn<bool>("OnForm");
    QTest::addColumn<bool>("ResultChanged");
    QTest::newRow("on a shown window: closes it, nothing else") << true << false;
    QTest::newRow("on no window: the ordinary click") << false << false;
    QTest::newRow("turned custom by a modal result: the ordinary click") << true << true;
}

void TstButtonsXP::closeButton()
{
    QFETCH(bool, OnForm);
    QFETCH(bool, ResultChanged);
    platform::TForm Form;
    TBitBtnXP *Button = new TBitBtnXP(OnForm ? &Form : nullptr);
    // A button without a parent would have no owner, so this pointer takes it. When the form is
    // the parent the pointer stays empty, as the button would otherwise be deleted twice.
    std::unique_ptr<TBitBtnXP> Alone(OnForm ? nullptr : Button);
    Button->SetKind(bkClose);
    // Setting a modal result after the kind turns the button custom. It then no longer closes the
    // window itself, but hands mrAbort to the form and runs its handler.
    if (ResultChanged)
        Button->SetModalResult(platform::mrAbort);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    int Handled = 0;
    Button->OnClick = [&Handled] { ++Handled; };
    Button->click();
    const bool Closes = OnForm && !ResultChanged;
    // The form stays visible in two of the three rows: once because the button is not on it, and
    // once because the kind is no longer bkClose.
    QCOMPARE(Form.isVisible(), !Closes);
    QCOMPARE(Handled, Closes ? 0 : 1);
    // Closing through a bkClose button leaves the form's result at mrNone; only the changed row
    // passes a result on.
    QCOMPARE(Form.ModalResult(), ResultChanged ? int(platform::mrAbort) : int(platform::mrNone));
}

// The themed look needs two things at once, the application's switch and a style that counts as a
// theme. The second row fails on the style alone and the third on the switch alone.
void TstButtonsXP::themedDecision_data()
{
    QTest::addColumn<QString>("Style");
    QTest::addColumn<bool>("Switch");
    QTest::addColumn<bool>("Themed");
    QTest::newRow("fusion") << "fusion" << true << true;
    QTest::newRow("windows: the classic look") << "windows" << true << false;
    QTest::newRow("fusion with the switch off") << "fusion" << false << false;
}

// The face at the left edge tells the looks apart: the raised frame's lit edge, or the style's.
void TstButtonsXP::themedDecision()
{
    QFETCH(QString, Style);
    QFETCH(bool, Switch);
    QFETCH(bool, Themed);
    const TThemedGuard Guard(Switch);
    QApplication::setStyle(Style);
    // A failed check leaves the function early, so the style is put back by a scope guard.
    // Otherwise the tests that follow would run with the classic style.
    const auto Restore = qScopeGuard([] { QApplication::setStyle(QStringLiteral("fusion")); });
    QCOMPARE(platform::IsAppThemed() && platform::IsThemeActive(), Themed);
    TBitBtnXP Button;
    Prepare(Button);
    const QImage Image = Paint(Button, false, false);
    QCOMPARE(At(Image, 0, 12) == Lit, !Themed);
}

void TstButtonsXP::classicRaisedFace_data()
{
    QTest::addColumn<bool>("ActiveLook");
    QTest::addColumn<bool>("HasFocus");
    QTest::newRow("plain") << false << false;
    QTest::newRow("Enter look") << true << false;
    QTest::newRow("focused") << false << true;
}

// qDrawWinButton: lit outer top-left edge, frame-coloured outer bottom-right, dark inner bottom-right,
// face inside; the outline in the window-frame colour around it when the button shows the Enter look
// or has the focus.
void TstButtonsXP::classicRaisedFace()
{
    QFETCH(bool, ActiveLook);
    QFETCH(bool, HasFocus);
    const TThemedGuard Classic(false);
    TBitBtnXP Button;
    Prepare(Button);
    Button.UpdateDefaultLook(ActiveLook);
    const QImage Image = Paint(Button, false, HasFocus);
    // The outline takes 1 pixel on each side and pushes the raised frame inwards by as much. For a
    // width of 75 without it, the lit edge is at 0, the frame colour at 74, the dark line at 73
    // and the face from 2; with it they are at 1, 73, 72 and 3.
    const int In = ActiveLook || HasFocus ? 1 : 0;
    const int W = Image.width();
    const int H = Image.height();
    if (In) {
        for (int X = 0; X < W; ++X) {
            QCOMPARE(At(Image, X, 0), Frame);
            QCOMPARE(At(Image, X, H - 1), Frame);
        }
        for (int Y = 0; Y < H; ++Y) {
            QCOMPARE(At(Image, 0, Y), Frame);
            QCOMPARE(At(Image, W - 1, Y), Frame);
        }
    }
    QCOMPARE(At(Image, In, 12), Lit);
    QCOMPARE(At(Image, 30, In), Lit);
    QCOMPARE(At(Image, W - 1 - In, 12), Frame);
    QCOMPARE(At(Image, 30, H - 1 - In), Frame);
    QCOMPARE(At(Image, W - 2 - In, 12), Shaded);
    QCOMPARE(At(Image, 30, H - 2 - In), Shaded);
    QCOMPARE(At(Image, 2 + In, 12), Face);
}

// Pressed, the button has a single dark line on all four sides with the face right behind it:
// columns 0 and 74 are dark, columns 1 and 73 already face. Neither the lit edge nor the frame
// colour of the raised face remains.
void TstButtonsXP::classicPressedFace()
{
    const TThemedGuard Classic(false);
    TBitBtnXP Button;
    Prepare(Button);
    const QImage Image = Paint(Button, true, false);
    const int W = Image.width();
    const int H = Image.height();
    for (const QPoint &Edge : {QPoint(0, 12), QPoint(W - 1, 12), QPoint(30, 0), QPoint(30, H - 1)})
        QCOMPARE(At(Image, Edge.x(), Edge.y()), Shaded);
    for (const QPoint &Inside : {QPoint(1, 12), QPoint(W - 2, 12), QPoint(30, 1), QPoint(30, H - 2)})
        QCOMPARE(At(Image, Inside.x(), Inside.y()), Face);
}

// The dotted rectangle needs both the Enter look and the focus, and then appears in the themed and
// the classic face alike. The last two rows each leave out one of the two.
void TstButtonsXP::focusRectangle_data()
{
    QTest::addColumn<bool>("Themed");
    QTest::addColumn<bool>("ActiveLook");
    QTest::addColumn<bool>("HasFocus");
    QTest::addColumn<bool>("Dotted");
    QTest::newRow("classic, Enter look and focus") << false << true << true << true;
    QTest::newRow("themed, Enter look and focus") << true << true << true << true;
    QTest::newRow("classic, focus without Enter look") << false << false << true << false;
    QTest::newRow("classic, Enter look without focus") << false << true << false << false;
}

// Every other pixel of the rectangle 4 pixels inside the edge, from its corner; the pixels between
// keep the face.
void TstButtonsXP::focusRectangle()
{
    QFETCH(bool, Themed);
    QFETCH(bool, ActiveLook);
    QFETCH(bool, HasFocus);
    QFETCH(bool, Dotted);
    const TThemedGuard Guard(Themed);
    TBitBtnXP Button;
    Prepare(Button);
    Button.UpdateDefaultLook(ActiveLook);
    const QImage Image = Paint(Button, false, HasFocus);
    // For the 75 x 25 button this runs from 4, 4 to 70, 20. Both spans are even, 66 and 16, so the
    // dots start and end on a corner and the right and bottom ends agree with the count from the
    // left and top.
    const QRect Focus = Button.rect().adjusted(4, 4, -4, -4);
    for (int X = Focus.left(); X <= Focus.right(); ++X) {
        for (int Y : {Focus.top(), Focus.bottom()}) {
            const bool Dot = Dotted && (X - Focus.left()) % 2 == 0;
            // Compares in both directions: a missing dot fails, and so does a text-coloured pixel
            // between the dots. In the rows without a rectangle Dot is false throughout, so one
            // stray dot fails the test. The button has no caption that could bring the text colour
            // in.
            QCOMPARE(At(Image, X, Y) == Text, Dot);
        }
    }
    for (int Y = Focus.top(); Y <= Focus.bottom(); ++Y) {
        const bool Dot = Dotted && (Y - Focus.top()) % 2 == 0;
        QCOMPARE(At(Image, Focus.left(), Y) == Text, Dot);
    }
    // One pixel further in there is no text colour, so the rectangle is a single pixel thick.
    QVERIFY(At(Image, Focus.left() + 1, Focus.top() + 1) != Text);
}

// The style draws each state its own way; the four faces are told apart pixel by pixel, and the
// image of a state painted twice is the same.
void TstButtonsXP::themedFaceStates()
{
    const TThemedGuard Themed(true);
    TBitBtnXP Button;
    Prepare(Button);
    const QImage Base = Paint(Button, false, false);
    // Painting the same state twice has to give the same image first; without that, the
    // differences looked for below would prove nothing.
    QCOMPARE(Paint(Button, false, false), Base);
    Button.UpdateDefaultLook(true);
    const QImage Default = Paint(Button, false, false);
    // The Enter look is taken off again before the next images, so the focused, pressed and
    // disabled faces each differ from the base face by one condition only.
    Button.UpdateDefaultLook(false);
    const QImage Focused = Paint(Button, false, true);
    const QImage Pressed = Paint(Button, true, false);
    Button.setEnabled(false);
    const QImage Disabled = Paint(Button, false, false);
    // The focused face is left out of the list because it may equal the default one, which would
    // fail the comparison of every pair.
    const QList<QImage> Faces{Base, Default, Pressed, Disabled};
    for (int I = 0; I < Faces.size(); ++I) {
        for (int J = I + 1; J < Faces.size(); ++J)
            QVERIFY2(Faces[I] != Faces[J], qPrintable(QStringLiteral("faces %1 and %2 are alike").arg(I).arg(J)));
    }
    // Focused without the Enter look shows the default-or-focused face, not the base one.
    QVERIFY(Focused != Base);
    // The corner the rounded face leaves shows the button colour, not what lay below.
    QCOMPARE(At(Base, 0, 0), Face);
}

void TstButtonsXP::themedFaceHasNoFrameOutline()
{
    TBitBtnXP Button;
    Prepare(Button);
    Button.UpdateDefaultLook(true);
    // Paints the same button, with the Enter look and the focus, once for each look. The guard
    // lives inside the function so that each call has its own setting.
    const auto FrameOnLeftEdge = [&Button](bool Themed) {
        const TThemedGuard Guard(Themed);
        const QImage Image = Paint(Button, false, true);
        int Count = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            Count += At(Image, 0, Y) == Frame ? 1 : 0;
        return Count;
    };
    // The classic count comes first to show that the measure works: the outline fills the whole
    // left column, 25 pixels. Only then does a count of 0 for the themed face say anything.
    QCOMPARE(FrameOnLeftEdge(false), Button.height());
    QCOMPARE(FrameOnLeftEdge(true), 0);
}

void TstButtonsXP::contentPlacedAndMovedWhenPressed_data()
{
    QTest::addColumn<bool>("Themed");
    QTest::addColumn<bool>("ActiveLook");
    QTest::addColumn<bool>("Down");
    QTest::addColumn<QRect>("Content");
    // The content rectangle of the 75 x 25 button: the classic raised face leaves 2 pixels on each
    // side, a pressed face (classic or themed) 1, the themed face up the whole button, and the Enter
    // look 1 whatever the face; pressing then moves the content 1 right and 1 down.
    QTest::newRow("classic, up") << false << false << false << QRect(2, 2, 71, 21);
    // An inset of 1 gives 1, 1, 73, 23, and the move by 1, 1 makes it 2, 2, 73, 23. The size stays
    // that of the inset rectangle, so the right edge moves as well and is not cut back.
    QTest::newRow("classic, pressed") << false << false << true << QRect(2, 2, 73, 23);
    QTest::newRow("classic with Enter look, up") << false << true << false << QRect(1, 1, 73, 23);
    // The insets do not add up: the Enter look and the pressed face together still leave 1 pixel,
    // so this row expects the same rectangle as the one without the Enter look.
    QTest::newRow("classic with Enter look, pressed") << false << true << true << QRect(2, 2, 73, 23);
    QTest::newRow("themed, up") << true << false << false << QRect(0, 0, 75, 25);
    QTest::newRow("themed, pressed") << true << false << true << QRect(2, 2, 73, 23);
    QTest::newRow("themed with Enter look, up") << true << true << false << QRect(1, 1, 73, 23);
    QTest::newRow("themed with Enter look, pressed") << true << true << true << QRect(2, 2, 73, 23);
}

// The glyph's marker lands where PlaceContent puts the glyph in the face's content rectangle, which
// pressing moves by 1, 1; the caption's first line starts where PlaceContent says.
void TstButtonsXP::contentPlacedAndMovedWhenPressed()
{
    QFETCH(bool, Themed);
    QFETCH(bool, ActiveLook);
    QFETCH(bool, Down);
    QFETCH(QRect, Content);
    const TThemedGuard Guard(Themed);
    TBitBtnXP Button;
    Prepare(Button);
    // The rectangles in the table hold for this size only, so a button that did not take the size
    // from Prepare fails here and not later with a puzzling pixel.
    QCOMPARE(Button.size(), QSize(75, 25));
    Button.SetGlyph(MarkerGlyph());
    Button.SetCaption(QStringLiteral("OK"));
    Button.UpdateDefaultLook(ActiveLook);
    const QImage Image = Paint(Button, Down, false);

    // Uses the button's own layout, margin and spacing together with the font from Prepare. Other
    // metrics would place the caption, and with it the glyph, differently from what was painted.
    const TContentPlace Place = Button.GlyphSet().PlaceContent(
        Content, Button.Caption(), Button.Layout(), Button.Margin(), Button.Spacing(), QFontMetrics(PixelFont()));
    const QPoint Red = Place.GlyphPos + Marker;
    QCOMPARE(At(Image, Red.x(), Red.y()), MarkerColour);
    // The pixels around the marker are blue in the glyph. Checking that they are not red shows
    // that the picture was neither shifted nor enlarged.
    for (const QPoint &Beside : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1), QPoint(-1, -1)})
        QVERIFY(At(Image, Red.x() + Beside.x(), Red.y() + Beside.y()) != MarkerColour);
    // The pressed content sits 1, 1 below and right of where the same face would put it up.
    if (Down) {
        const TContentPlace Up =
            Button.GlyphSet().PlaceContent(Content.translated(-1, -1), Button.Caption(), Button.Layout(),
                                           Button.Margin(), Button.Spacing(), QFontMetrics(PixelFont()));
        QCOMPARE(Place.GlyphPos, Up.GlyphPos + QPoint(1, 1));
    }
    int Ink = 0;
    for (int Y = Place.CaptionRect.top(); Y <= Place.CaptionRect.bottom(); ++Y) {
        for (int X = Place.CaptionRect.left(); X <= Place.CaptionRect.right(); ++X)
            Ink += At(Image, X, Y) == Text ? 1 : 0;
    }
    // A lower bound is enough: it shows that the caption was drawn inside its rectangle without
    // tying the test to the exact shape of the letters.
    QVERIFY(Ink > 10);
}

// Etched: every lit caption pixel has a dark one 1 pixel up and left; enabled, no lit pixel at all.
void TstButtonsXP::disabledCaptionIsEtched()
{
    const TThemedGuard Classic(false);
    TBitBtnXP Button;
    Prepare(Button);
    Button.SetCaption(QStringLiteral("Abbrechen"));
    const QRect Caption = Button.GlyphSet()
                              .PlaceContent(Button.rect().adjusted(2, 2, -2, -2), Button.Caption(), Button.Layout(),
                                            Button.Margin(), Button.Spacing(), QFontMetrics(PixelFont()))
                              .CaptionRect;
    const auto Count = [&Caption](const QImage &Image, const QColor &Colour) {
        int N = 0;
        // The loops go 1 pixel past the caption on the right and at the bottom, since the lit copy
        // of an etched caption reaches that far.
        for (int Y = Caption.top(); Y <= Caption.bottom() + 1; ++Y) {
            for (int X = Caption.left(); X <= Caption.right() + 1; ++X)
                N += At(Image, X, Y) == Colour ? 1 : 0;
        }
        return N;
    };
    const QImage Enabled = Paint(Button, false, false);
    QVERIFY(Count(Enabled, Text) > 10);
    // The caption area lies inside the raised frame, so the frame's own lit edge is not counted
    // and 0 is the right number for an enabled button.
    QCOMPARE(Count(Enabled, Lit), 0);

    Button.setEnabled(false);
    const QImage Disabled = Paint(Button, false, false);
    QCOMPARE(Count(Disabled, Text), 0);
    QVERIFY(Count(Disabled, Shaded) > 10);
    int Lit1 = 0;
    for (int Y = Caption.top(); Y <= Caption.bottom() + 1; ++Y) {
        for (int X = Caption.left(); X <= Caption.right() + 1; ++X) {
            if (At(Disabled, X, Y) == Lit) {
                ++Lit1;
                QCOMPARE(At(Disabled, X - 1, Y - 1), Shaded);
            }
        }
    }
    // Without this the loop above would also pass if no lit pixel had been drawn at all.
    QVERIFY(Lit1 > 5);
}

void TstButtonsXP::disabledPictureFollowsColours_data()
{
    QTest::addColumn<bool>("ByStyle");
    QTest::newRow("the palette changes") << false;
    QTest::newRow("the style changes") << true;
}

// A disabled picture painted once, then the colours change: the next paint shows the new ones, made
// once. For the style row the button sees only the style change, as a new style brings its colours.
void TstButtonsXP::disabledPictureFollowsColours()
{
    QFETCH(bool, ByStyle);
    const TThemedGuard Classic(false);
    // Setting a style on a widget does not hand over ownership. The style is declared before the
    // button so that it is destroyed after it and is there for as long as the button uses it.
    const std::unique_ptr<QStyle> Style(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(Style);
    TBitBtnXP Button;
    Prepare(Button);
    Button.SetGlyph(BlockGlyph());
    Button.SetCaption(QString());
    Button.setEnabled(false);
    QCOMPARE(Button.size(), QSize(75, 25));
    // The classic raised face of a 75 x 25 button leaves its content this rectangle.
    const QRect ClassicUpContent(2, 2, 71, 21);
    const QPoint Glyph = Button.GlyphSet()
                             .PlaceContent(ClassicUpContent, Button.Caption(), Button.Layout(), Button.Margin(),
                                           Button.Spacing(), QFontMetrics(PixelFont()))
                             .GlyphPos;
    const QPoint Dark = Glyph + QPoint(5, 5);
    const QPoint Light = Glyph + QPoint(9, 9);
    const QImage Before = Paint(Button, false, false);
    QCOMPARE(At(Before, Dark.x(), Dark.y()), Shaded);
    QCOMPARE(At(Before, Light.x(), Light.y()), Lit);

    const QColor NewLit(230, 240, 255);
    const QColor NewShaded(60, 30, 130);
    QPalette Colours = Button.palette();
    Colours.setColor(QPalette::Light, NewLit);
    Colours.setColor(QPalette::Dark, NewShaded);
    if (ByStyle) {
        // Swallows the palette change event before the button gets it. The button then has the new
        // palette but has not been told, which leaves the style change as the only signal.
        struct TEatPaletteChange : QObject
        {
            bool eventFilter(QObject *, QEvent *Event) override { return Event->type() == QEvent::PaletteChange; }
        } Eater;
        Button.installEventFilter(&Eater);
        Button.setPalette(Colours);
        Button.removeEventFilter(&Eater);
        // The picture still shows the old dark colour, which proves that the filter worked and
        // that the made image is kept between paints. Without this check the style row could pass
        // on the palette change alone.
        QCOMPARE(At(Paint(Button, false, false), Dark.x(), Dark.y()), Shaded);
        Button.setStyle(Style.get());
    } else {
        Button.setPalette(Colours);
    }
    // Read after the colours have changed and before the next paint. The first paint may raise the
    // count by exactly one and the second not at all, so the image is made anew once and then
    // reused.
    const int Made = TButtonGlyph::MadeImageCount();
    const QImage After = Paint(Button, false, false);
    QCOMPARE(At(After, Dark.x(), Dark.y()), NewShaded);
    QCOMPARE(At(After, Light.x(), Light.y()), NewLit);
    QCOMPARE(TButtonGlyph::MadeImageCount(), Made + 1);
    Paint(Button, false, false);
    QCOMPARE(TButtonGlyph::MadeImageCount(), Made + 1);
}

void TstButtonsXP::activeLookFollowsEnterButton()
{
    TButtonForm Form;
    QVERIFY(ShowActive(&Form));
    Form.Edit->setFocus();
    QTRY_VERIFY(Form.Edit->hasFocus());
    // With the focus in a widget that is no button, the Enter look belongs to the default button.
    // Once another button has the focus it takes the look over, so the two do not show it
    // together.
    QVERIFY(Form.Ok->ActiveLook());
    QVERIFY(!Form.Other->ActiveLook());

    Form.Other->setFocus();
    QTRY_VERIFY(Form.Other->ActiveLook());
    QVERIFY(!Form.Ok->ActiveLook());

    // Tab from the last button wraps to the line edit: the default button again.
    QTest::keyClick(Form.Other, Qt::Key_Tab);
    QTRY_VERIFY(Form.Edit->hasFocus());
    QVERIFY(Form.Ok->ActiveLook());
    QVERIFY(!Form.Other->ActiveLook());
    QTest::keyClick(Form.Edit, Qt::Key_Tab);
    QTRY_VERIFY(Form.Ok->hasFocus());
    QVERIFY(Form.Ok->ActiveLook());

    // No default button, then a disabled one: nothing to press from the line edit.
    Form.Edit->setFocus();
    QTRY_VERIFY(Form.Edit->hasFocus());
    // From here on the checks follow each call directly, without waiting: losing the default role,
    // being disabled and being hidden each have to take the look away within the call, and undoing
    // each has to bring it back.
    Form.Ok->SetDefault(false);
    QVERIFY(!Form.Ok->ActiveLook());
    Form.Ok->SetDefault(true);
    QVERIFY(Form.Ok->ActiveLook());
    Form.Ok->setEnabled(false);
    QVERIFY(!Form.Ok->ActiveLook());
    Form.Ok->setEnabled(true);
    Form.Ok->hide();
    QVERIFY(!Form.Ok->ActiveLook());
    Form.Ok->show();
    QVERIFY(Form.Ok->ActiveLook());
}

// A window sizes its buttons from the size hint: the caption alone would leave the picture no room.
void TstButtonsXP::sizeMakesRoomForPicture()
{
    TBitBtnXP Plain(QStringLiteral("Professor bearbeiten"), nullptr);
    TBitBtnXP Picture(QStringLiteral("Professor bearbeiten"), nullptr);
    Picture.SetKind(bkRetry);
    // SetKind at run time has replaced the caption with the kind's own, so it is set again. Only
    // with equal captions is the difference in width due to the picture and the spacing.
    Picture.SetCaption(Plain.Caption());
    // The bitmap holds its pictures side by side, and the button shows one of them, so the full
    // width is divided by their number.
    const int GlyphWidth = Picture.Glyph().Width() / Picture.NumGlyphs();
    QCOMPARE(Picture.sizeHint().width(), Plain.sizeHint().width() + GlyphWidth + Picture.Spacing());
    QVERIFY(Picture.sizeHint().height() >= Picture.Glyph().Height() + 8);
    // A spacing of -1 is not used as a number in the hint; 4 pixels are counted in its place.
    Picture.SetSpacing(-1);
    QCOMPARE(Picture.sizeHint().width(), Plain.sizeHint().width() + GlyphWidth + 4);
}

void TstButtonsXP::accelerator_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");
    QTest::newRow("a kind's caption: Alt+R presses \"&Retry\"") << int(bkRetry) << QString() << int(Qt::Key_R) << 1;
    QTest::newRow("a window's caption: Alt+L presses \"Fach &löschen\"")
        << int(bkCustom) << QStringLiteral("Fach &löschen") << int(Qt::Key_L) << 1;
    // A doubled ampersand stands for a plain ampersand in the text, so no letter is marked and
    // Alt+L must not press the button.
    QTest::newRow("two ampersands mark no letter")
        << int(bkCustom) << QStringLiteral("Fach &&löschen") << int(Qt::Key_L) << 0;
    // The letter E does occur in "&Retry" but is not the marked one, so an accelerator that
    // matched any letter of the caption would fail here.
    QTest::newRow("another letter does nothing") << int(bkRetry) << QString() << int(Qt::Key_E) << 0;
}

void TstButtonsXP::accelerator()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(int, key);
    QFETCH(int, clicks);
    TButtonForm Form;
    Form.Other->SetKind(static_cast<TBitBtnXPKind>(kind));
    // An empty caption in the table means that the kind's own is tested, so it must not overwrite
    // what SetKind has just set. For bkCustom, SetKind leaves the caption alone and the table
    // supplies it.
    if (!caption.isEmpty())
        Form.Other->SetCaption(caption);
    int Clicked = 0;
    Form.Other->OnClick = [&] { ++Clicked; };
    QVERIFY(ShowActive(&Form));
    Form.Edit->setFocus();
    // The key goes to the line edit, not to the button, because an accelerator has to work from
    // wherever the focus is in the window.
    QTest::keyClick(Form.Edit, static_cast<Qt::Key>(key), Qt::AltModifier);
    // An accelerator presses the button visibly: the click follows a moment later.
    QTest::qWait(300);
    QCOMPARE(Clicked, clicks);
}

// Supplies main(), which creates the application object and runs the slots of the class. The
// include after it is needed because a Q_OBJECT class defined in a .cpp file has its meta-object
// code in a .moc file that must be compiled along with it.
QTEST_MAIN(TstButtonsXP)
#include "tst_buttonsxp.moc"
