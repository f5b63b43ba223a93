// The list handlers on a live window: what a choice sets on the canvas, the swatch, the size
// fields and the overlay position, and the beeps of refused choices.

#include "support/scripted_dialogs.h"
#include "support/qt_printers.h"
#include "window/controls/own_state.h"
#include "window/form1.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

class PositionListsOnWindow : public ::testing::Test {
protected:
    // The folders come from dir, so dir must stay declared before form. Members are built in
    // declaration order and destroyed in reverse, which also keeps the scripted dialogs in place
    // for the form's whole life.
    PositionListsOnWindow() : form({dir.path() + "/", dir.path() + "/", dir.path() + "/"}) {}

    // A running total for the whole test, so a check inside a loop has to compare it with an
    // earlier reading.
    int Beeps() const { return scripted.dialogs.beeps; }

    QTemporaryDir dir;
    ScopedScriptedDialogs scripted;
    Form1 form;
};

TEST_F(PositionListsOnWindow, SwatchShowsTheColourChosenLast)
{
    Form1Controls& ui = form.ui;
    ui.CmbFontColor->SetListIndex(3); // 紫罗兰
    EXPECT_EQ(ui.Picture1->ForeColor(), QColor(255, 0, 255));
    // Two lists write to this one swatch and the last choice wins, while the canvas colour follows
    // CmbFontColor alone. That is why the blue picked next reaches the swatch but leaves Picture1
    // at 255, 0, 255.
    EXPECT_EQ(ui.LTxtColor->BackColor(), QColor(255, 0, 255));

    ui.CmbColor->SetListIndex(44); // 道奇蓝
    EXPECT_EQ(ui.CmbColorName->Text(), "dodgerblue");
    EXPECT_EQ(ui.LTxtColor->BackColor(), QColor(30, 144, 255));
    EXPECT_EQ(ui.Picture1->ForeColor(), QColor(255, 0, 255));

    ui.CmbFontColor->SetListIndex(1);
    EXPECT_EQ(ui.LTxtColor->BackColor(), QColor(255, 0, 0));
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(PositionListsOnWindow, PreviewCarriesTextFontAndBoldness)
{
    Form1Controls& ui = form.ui;
    ui.TSY->SetText(QStringLiteral("今日水印"));
    ui.ChB->SetValue(1);
    EXPECT_EQ(ui.LScale->Caption(), QStringLiteral("今日水印"));
    EXPECT_EQ(ui.LScale->font().family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(ui.Picture1->font().family(), QStringLiteral("微软雅黑"));
    EXPECT_TRUE(ui.LScale->font().bold());
    EXPECT_TRUE(ui.Picture1->font().bold());
    ui.ChB->SetValue(0);
    EXPECT_FALSE(ui.LScale->font().bold());
    EXPECT_FALSE(ui.Picture1->font().bold());
}

TEST_F(PositionListsOnWindow, RotationListRefusesTheRotations)
{
    ComboBox* rotate = form.ui.CmbRotate;
    for (int entry = 0; entry < 4; ++entry) {
        // Starting from 5 each time shows that the 4 read afterwards comes from the refusal and is
        // not left over from the previous pass. Entries 0 to 3 each cost one beep, and the
        // accepted 5 adds none.
        rotate->SetListIndex(5);
        rotate->SetListIndex(entry);
        EXPECT_EQ(rotate->ListIndex(), 4) << entry;
    }
    EXPECT_EQ(Beeps(), 4);
    rotate->SetListIndex(5);
    EXPECT_EQ(rotate->ListIndex(), 5);
    EXPECT_EQ(Beeps(), 4);
}

TEST_F(PositionListsOnWindow, OverlayPositionAndFontFileFollowTheirLists)
{
    Form1Controls& ui = form.ui;
    ui.CmbSYPic->SetListIndex(4);
    EXPECT_EQ(form.state.OverlayPosition, "main_w/2-overlay_w/2-5:main_h-overlay_h-10");
    ui.CmbSYPic->SetListIndex(2);
    EXPECT_EQ(form.state.OverlayPosition, "10:10");

    // The two lists are linked by index only, so they are filled in the same order: choosing B at
    // index 1 must select b.ttf at index 1.
    ui.CmbFont->AddItems({"A", "B"});
    ui.CmbFontFile->AddItems({"/fonts/a.ttf", "/fonts/b.ttf"});
    ui.CmbFont->SetListIndex(1);
    EXPECT_EQ(ui.CmbFontFile->ListIndex(), 1);
}

struct SizeCase {
    QString typed;
    QString width, height, listText;
    int beeps;
};

TEST_F(PositionListsOnWindow, SizeListFillsWidthAndHeight)
{
    Form1Controls& ui = form.ui;
    // The choice itself fills both fields, before any validation, and keeps the space after 480.
    // Validation then turns the list's own text from × to x.
    ui.CmbSize->SetListIndex(1); // "640×480 "
    EXPECT_EQ(ui.TW->Text(), "640");
    EXPECT_EQ(ui.TH->Text(), "480 ");
    ui.CmbSize->RaiseValidate();
    EXPECT_EQ(ui.CmbSize->Text(), "640x480 ");

    // A correction must reach both fields and the list's text together: 1281x721 ends as 1282, 722
    // and 1282x722.
    const SizeCase cases[] = {
        {"1281x721", "1282", "722", "1282x722", 2},
        {"wide", "1280", "720", "1280x720", 1},
        {"1280x", "1280", "720", "1280x720", 1},
        {QStringLiteral("720×576"), "720", "576", "720x576", 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const int before = Beeps();
        ui.CmbSize->SetText(c.typed);
        ui.CmbSize->RaiseValidate();
        EXPECT_EQ(ui.TW->Text(), c.width);
        EXPECT_EQ(ui.TH->Text(), c.height);
        EXPECT_EQ(ui.CmbSize->Text(), c.listText);
        EXPECT_EQ(Beeps() - before, c.beeps);
    }
}

TEST_F(PositionListsOnWindow, MarginMarkerLineShowsTheMargin)
{
    Line* marker = form.ui.Line1;
    form.ui.TBlank->SetText("20");
    // The margin is typed in pixels but the line's coordinates are in twips. At 15 twips per
    // pixel, 20 would put X2 300 beyond X1; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(marker->X2(), marker->X1() + 20 * TwipsPerPixel(), 1);
    const int shown = marker->X2();
    // Neither an empty text nor one that is not wholly a number moves the marker, so "2x" is not
    // read as 2.
    form.ui.TBlank->SetText("");
    form.ui.TBlank->SetText("2x");
    EXPECT_EQ(marker->X2(), shown);
}

} // namespace
} // namespace vantrel
