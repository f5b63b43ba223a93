// The boxes with a few steps each, on a live window: what they enable and reset.

#include "support/scripted_dialogs.h"
#include "support/qt_printers.h"
#include "window/controls/own_state.h"
#include "window/form1.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Sets check boxes on a live form and reads back what each change did to other controls: their
// values, their own enabled flags and the count in form.state. gtest builds a new fixture for each
// test, but within a test every step works on what the last one left. Several steps therefore
// first put a box in the opposite state, so that the next SetValue is a real change.
class SmallBoxes : public ::testing::Test {
protected:
    SmallBoxes() : form({dir.path() + "/", dir.path() + "/", dir.path() + "/"}) {}

    // Must stay above form: members are built in declaration order, and form's initializer already
    // reads dir.path().
    QTemporaryDir dir;
    ScopedScriptedDialogs scripted;
    Form1 form;
};

struct PairCase {
    int videos;
    int subtitles;
    int paired;
    bool startEnabled;
};

TEST_F(SmallBoxes, MatchingByNameDecidesWhatTheStartButtonNeeds)
{
    Form1Controls& ui = form.ui;
    // Unpaired, both lists need an entry but their lengths may differ (1 and 3 pass). Paired, a
    // video alone is enough and subtitles alone are not.
    const PairCase cases[] = {
        {2, 1, 0, true}, {1, 3, 0, true}, {1, 0, 0, false}, {0, 1, 0, false},
        {1, 0, 1, true}, {0, 2, 1, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.videos << " videos, " << c.subtitles
                                        << " subtitles, paired " << c.paired);
        ui.List2->Clear();
        ui.List3->Clear();
        for (int i = 0; i < c.videos; ++i)
            ui.List2->AddItem(QString("/v/%1.mp4").arg(i));
        for (int i = 0; i < c.subtitles; ++i)
            ui.List3->AddItem(QString("/s/%1.srt").arg(i));
        // For paired 1 the box goes 0, then 1. ChFromSub is ticked in between, so the 0 read at
        // the end shows that switching either way clears it.
        ui.ChPaire->SetValue(1 - c.paired);
        ui.ChFromSub->SetValue(1);
        ui.ChPaire->SetValue(c.paired);
        EXPECT_EQ(IsOwnEnabled(ui.CmdDo), c.startEnabled);
        EXPECT_EQ(IsOwnEnabled(ui.List3), c.paired == 0);
        EXPECT_EQ(IsOwnEnabled(ui.CmdAddSub), c.paired == 0);
        EXPECT_EQ(IsOwnEnabled(ui.ChFromSub), c.paired == 1);
        EXPECT_EQ(ui.ChFromSub->Value(), 0);
    }
}

TEST_F(SmallBoxes, FastMergeAndItsCounterparts)
{
    Form1Controls& ui = form.ui;
    ui.ChComp->SetValue(1);
    ui.ChResize->SetValue(1);
    // Read with both boxes ticked, so the drop of two below is ChComp and ChResize leaving the
    // count.
    const int counted = form.state.EditOptionCount;
    ui.ChFast->SetValue(1);
    EXPECT_EQ(ui.ChComp->Value(), 0);
    EXPECT_EQ(ui.ChResize->Value(), 0);
    EXPECT_FALSE(IsOwnEnabled(ui.TBit));
    EXPECT_EQ(form.state.EditOptionCount, counted - 2);
    ui.ChFast->SetValue(0);
    EXPECT_EQ(ui.ChResize->Value(), 1);
    EXPECT_TRUE(IsOwnEnabled(ui.TBit));
    EXPECT_TRUE(IsOwnEnabled(ui.CmbSize));
    // Resizing unticks fast merging again.
    ui.ChFast->SetValue(1);
    ui.ChResize->SetValue(1);
    EXPECT_EQ(ui.ChFast->Value(), 0);
}

TEST_F(SmallBoxes, FieldsFollowTheirBoxes)
{
    Form1Controls& ui = form.ui;
    ui.TBlank->SetText("7");
    ui.ChBlank->SetValue(1);
    EXPECT_EQ(ui.TBlank->Text(), "20");
    EXPECT_TRUE(IsOwnEnabled(ui.TBlank));
    EXPECT_TRUE(IsOwnEnabled(ui.UpDown5));
    EXPECT_FALSE(IsOwnEnabled(ui.CmbPads));

    ui.ChFix->SetValue(0);
    ui.TL->SetText("900");
    ui.ChFix->SetValue(1);
    EXPECT_EQ(ui.TL->Text(), "500");
    EXPECT_TRUE(IsOwnEnabled(ui.UpDown8));
    ui.ChFix->SetValue(0);
    EXPECT_FALSE(IsOwnEnabled(ui.UpDown8));

    ui.ChPaire->SetValue(1);
    ui.ChFromSub->SetValue(1);
    EXPECT_TRUE(IsOwnEnabled(ui.CmdZimu));
    ui.ChFromSub->SetValue(0);
    EXPECT_FALSE(IsOwnEnabled(ui.CmdZimu));

    ui.ChComp->SetValue(1);
    // TComp goes back to 16 on the untick, whereas TBlank above gets its 20 on the tick.
    ui.TComp->SetText("30");
    ui.ChComp->SetValue(0);
    EXPECT_EQ(ui.TComp->Text(), "16");
    EXPECT_FALSE(IsOwnEnabled(ui.TComp));
}

TEST_F(SmallBoxes, FrameModeBoxIsInertWhileTheOptionsAreLocked)
{
    Form1Controls& ui = form.ui;
    ui.ChFrames->SetValue(1);
    ASSERT_EQ(ui.ChClip->Value(), 1);
    // While Frame1 is disabled the untick must leave ChClip ticked. The on-off pair after
    // re-enabling it shows the same untick clearing ChClip.
    ui.Frame1->setEnabled(false);
    ui.ChFrames->SetValue(0);
    EXPECT_EQ(ui.ChClip->Value(), 1);
    EXPECT_TRUE(IsOwnEnabled(ui.ChClip));
    ui.Frame1->setEnabled(true);
    ui.ChFrames->SetValue(1);
    ui.ChFrames->SetValue(0);
    EXPECT_EQ(ui.ChClip->Value(), 0);
    EXPECT_FALSE(IsOwnEnabled(ui.ChClip));
    EXPECT_TRUE(IsOwnVisible(ui.CmbColor));
}

} // namespace
} // namespace vantrel
