#include "window/capture_edit_options.h"

#include "window/form1.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

class CaptureTest : public ::testing::Test {
protected:
    CaptureTest() : form(FormFolders{dir.path() + "/", dir.path() + "/data/", dir.path() + "/"}) {}

    QTemporaryDir dir;
    Form1 form;
};

// The record's start values and the window's design values must agree: a run started right after
// start-up sees what a fresh record holds. (ChFrames, the list indexes, the font and colour files
// and the output folder are set by the start-up sequence itself, not by the design.)
TEST_F(CaptureTest, FreshWindowGivesTheRecordsStartValues)
{
    const EditOptions captured = CaptureEditOptions(form);
    const EditOptions start;
#define SAME(field) EXPECT_EQ(captured.field, start.field) << #field
    SAME(OptEdit); SAME(OptZimu); SAME(OptGen); SAME(OptMerger);
    SAME(ChSerial); SAME(ChBat);
    SAME(ChComp); SAME(TComp); SAME(ChResize); SAME(TW); SAME(TH);
    SAME(ChCutTime); SAME(ChPercent); SAME(THead); SAME(TEnd); SAME(ChPrecise);
    SAME(ChSizeCut); SAME(OptCutPexil); SAME(TCutNum); SAME(TCutPercent); SAME(ChCutOnly);
    SAME(ChRotate);
    SAME(ChAddBack); SAME(LBack); SAME(ChBlur); SAME(ChBlank); SAME(TBlank);
    SAME(List5);
    SAME(ChAddTokens); SAME(LSYPic); SAME(ChZoom); SAME(List4);
    SAME(ChAddTxt); SAME(TSY); SAME(ChHigh); SAME(ChSpeed);
    SAME(ChHead); SAME(LHeadV); SAME(ChBackup); SAME(TMaxS);
    SAME(List3); SAME(ChPaire); SAME(ChFromSub); SAME(LZimu); SAME(ChFtoJ);
    SAME(List1); SAME(ChFast); SAME(TBit);
    SAME(TNewMax); SAME(ChFix); SAME(TL); SAME(ChCut);
    SAME(EditOptionCount); SAME(OverlayPosition); SAME(VideoCodecArgs); SAME(SpeedFilterArgs);
#undef SAME
    // ChCut starts greyed, and greyed counts as ticked.
    EXPECT_EQ(captured.ChCut, kGreyed);
    EXPECT_TRUE(IsTicked(captured.ChCut));
    EXPECT_FALSE(IsTicked(captured.ChHead));
}

TEST_F(CaptureTest, CopiesWhatTheControlsHoldUnconverted)
{
    form.ui.THead->SetText(QStringLiteral("2.x"));
    form.ui.ChBat->SetValue(kTicked);
    form.ui.OptCutPercent->SetValue(true);
    form.ui.CmbPads->SetListIndex(3);
    form.ui.LBack->SetCaption(QStringLiteral("/图 片/背景 'x'.png"));
    form.ui.List1->AddItem(QStringLiteral("/a.mp4\t/b.mp4\t"));
    form.ui.List3->AddItem(QStringLiteral("/s.srt"));
    form.ui.LOutDir->SetCaption(QStringLiteral("/out/"));
    form.state.EditOptionCount = 3;
    form.state.OverlayPosition = QStringLiteral("10:10");

    const EditOptions o = CaptureEditOptions(form);
    EXPECT_EQ(o.THead, QStringLiteral("2.x"));
    EXPECT_EQ(o.ChBat, kTicked);
    EXPECT_FALSE(o.OptCutPexil);
    EXPECT_EQ(o.CmbPads, 3);
    EXPECT_EQ(o.LBack, QStringLiteral("/图 片/背景 'x'.png"));
    EXPECT_EQ(o.List1, QStringList{QStringLiteral("/a.mp4\t/b.mp4\t")});
    EXPECT_EQ(o.List3, QStringList{QStringLiteral("/s.srt")});
    EXPECT_EQ(o.LOutDir, QStringLiteral("/out/"));
    EXPECT_EQ(o.EditOptionCount, 3);
    EXPECT_EQ(o.OverlayPosition, QStringLiteral("10:10"));
    EXPECT_EQ(o.CmbRotate, form.ui.CmbRotate->ListIndex());
    EXPECT_EQ(o.CmbRotateText, form.ui.CmbRotate->Text());
}

TEST_F(CaptureTest, DrawnCropValueGoesBackIntoTheBoxOfItsUnitAndIntoTheNextRecord)
{
    EditOptions run = CaptureEditOptions(form);
    run.TCutNum = QStringLiteral("37");
    WriteBackCropValue(form, run);
    EXPECT_EQ(form.ui.TCutNum->Text(), QStringLiteral("37"));

    form.ui.OptCutPercent->SetValue(true);
    run = CaptureEditOptions(form);
    EXPECT_EQ(run.TCutNum, QStringLiteral("37"));
    run.TCutPercent = QStringLiteral("7");
    WriteBackCropValue(form, run);
    EXPECT_EQ(form.ui.TCutPercent->Text(), QStringLiteral("7"));
    EXPECT_EQ(form.ui.TCutNum->Text(), QStringLiteral("37"));
}

} // namespace
} // namespace vantrel
