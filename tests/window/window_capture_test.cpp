/*
 * Checks both directions of the traffic between a Form1 and the RunSettings record.
 * CaptureRunSettings turns controls and window state into a record, and ShowDrawnCrop puts a crop
 * value from a record back into a text box. The first test compares an untouched window with a
 * default-built record, the second fills controls with awkward text and checks the parsed fields,
 * and the third goes from record to window and captures again in between. The tests share a
 * fixture that builds a new window on a temporary folder.
 */
#include "window/capture_run_settings.h"

#include "window/controls/check_state.h"
#include "window/form1.h"
#include "window/form1_layout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

class CaptureTest : public ::testing::Test {
protected:
    // The three folders passed to the window end in a slash, since they serve as path prefixes.
    CaptureTest() : form(FormFolders{dir.path() + "/", dir.path() + "/data/", dir.path() + "/"}) {}

    // Must stay declared before the window: members are built in declaration order and the
    // window's constructor argument already reads dir.path(). On destruction the window goes
    // first, while its folder still exists.
    QTemporaryDir dir;
    Form1 form;
};

// The record's start values and the window's design values must agree: a run started right after
// start-up sees what a fresh record holds. (Frame mode, the list indexes, the font and colour files
// and the output folder are set by the start-up sequence itself, not by the design.)
TEST_F(CaptureTest, FreshWindowGivesTheRecordsStartValues)
{
    const RunSettings captured = CaptureRunSettings(form);
    const RunSettings start;
// The field name is also printed as text, so a failure among these many comparisons tells which
// field differs.
#define SAME(field) EXPECT_EQ(captured.field, start.field) << #field
    SAME(scope.mode); SAME(scope.seriesTicked); SAME(scope.allRows);
    SAME(compression.crf); SAME(size.resize); SAME(size.width.typed); SAME(size.width.value);
    SAME(size.height.typed); SAME(size.height.value);
    SAME(timeCut.on); SAME(timeCut.inPercent); SAME(timeCut.head.typed); SAME(timeCut.head.value);
    SAME(timeCut.tail); SAME(timeCut.precise);
    SAME(crop.on); SAME(crop.inPixels); SAME(crop.only); SAME(crop.lastDrawn);
    SAME(rotation.on); SAME(rotation.transpose);
    SAME(background.on); SAME(background.picture); SAME(background.blur); SAME(background.margin);
    SAME(background.marginPixels); SAME(background.pictures);
    SAME(pictureWatermark.on); SAME(pictureWatermark.picture); SAME(pictureWatermark.zoom);
    SAME(pictureWatermark.pictures);
    SAME(textWatermark.on); SAME(textWatermark.text); SAME(textWatermark.highQuality); SAME(speed);
    SAME(intro.on); SAME(intro.file); SAME(alternativeAssembly);
    SAME(subtitles.files); SAME(subtitles.pairByName); SAME(subtitles.fromFolder); SAME(subtitles.folder);
    SAME(subtitles.toSimplified);
    SAME(merge.groups); SAME(merge.fast); SAME(merge.bitRateTyped);
    SAME(series.copies); SAME(series.copiesTyped); SAME(series.fixedClipSeconds); SAME(series.crop);
    SAME(scope.editCount); SAME(derived.overlayPosition); SAME(derived.videoCodecArgs);
    SAME(derived.speedFilterArgs);
#undef SAME
    // ChCut starts greyed, and greyed counts as ticked.
    EXPECT_EQ(form.ui.ChCut->Value(), kGreyed);
    EXPECT_TRUE(captured.series.crop);
    EXPECT_FALSE(captured.intro.on);
    // The path labels show their placeholders: no path is chosen.
    EXPECT_EQ(form.ui.LBack->Caption(), QString::fromUtf16(kBackPlaceholder));
    EXPECT_TRUE(captured.background.picture.isEmpty());
}

TEST_F(CaptureTest, ReadsWhatTheControlsHoldByTheRecordsRules)
{
    // Number boxes are read up to the first character that doesn't fit. "2.x" gives the value 2
    // while the typed text is kept beside it, and "abc" in the next line has no leading number and
    // gives 0.
    form.ui.THead->SetText(QStringLiteral("2.x"));
    form.ui.TEnd->SetText(QStringLiteral("abc"));
    form.ui.ChComp->SetValue(kTicked);
    // The leading blank is skipped and the letters are dropped, which leaves 22.5.
    form.ui.TComp->SetText(QStringLiteral(" 22.50abc"));
    form.ui.TNewMax->SetText(QStringLiteral("2.5"));
    // Typed in milliseconds but recorded in seconds: "1234ms" is read as 1234 and becomes 1.234.
    form.ui.TL->SetText(QStringLiteral("1234ms"));
    form.ui.ChBat->SetValue(kTicked);
    form.ui.OptCutPercent->SetValue(true);
    form.ui.CmbPads->SetListIndex(3);
    form.ui.LBack->SetCaption(QStringLiteral("/图 片/背景 'x'.png"));
    // One list entry is one merge group, with a tab after each path. The record has to keep the
    // entry whole, trailing tab included, not split it into two groups.
    form.ui.List1->AddItem(QStringLiteral("/a.mp4\t/b.mp4\t"));
    form.ui.List3->AddItem(QStringLiteral("/s.srt"));
    form.ui.LOutDir->SetCaption(QStringLiteral("/out/"));
    // These two values come from the window's state, not from a control, and the capture has to
    // pick them up as well.
    form.state.EditOptionCount = 3;
    form.state.OverlayPosition = QStringLiteral("10:10");

    const RunSettings o = CaptureRunSettings(form);
    EXPECT_EQ(o.timeCut.head.typed, QStringLiteral("2.x"));
    EXPECT_EQ(o.timeCut.head.value, 2);
    EXPECT_EQ(o.timeCut.tail, 0);
    EXPECT_EQ(o.compression.crf, 22.5);
    EXPECT_EQ(o.series.copies, 2); // halves to even
    EXPECT_EQ(o.series.copiesTyped, QStringLiteral("2.5"));
    EXPECT_EQ(o.series.fixedClipSeconds, 1.234);
    EXPECT_TRUE(o.scope.allRows);
    EXPECT_FALSE(o.crop.inPixels);
    EXPECT_EQ(o.background.placement, 3);
    EXPECT_EQ(o.background.picture, QStringLiteral("/图 片/背景 'x'.png"));
    EXPECT_EQ(o.merge.groups, QStringList{QStringLiteral("/a.mp4\t/b.mp4\t")});
    EXPECT_EQ(o.subtitles.files, QStringList{QStringLiteral("/s.srt")});
    EXPECT_EQ(o.scope.outputFolder, QStringLiteral("/out/"));
    EXPECT_EQ(o.scope.editCount, 3);
    EXPECT_EQ(o.derived.overlayPosition, QStringLiteral("10:10"));
    // Compared with what the control itself reports, so the check holds whichever rotation entry
    // is preselected.
    EXPECT_EQ(o.rotation.choice, form.ui.CmbRotate->ListIndex());
    EXPECT_EQ(o.rotation.transpose, ReadTranspose(form.ui.CmbRotate->Text()));
}

TEST_F(CaptureTest, DrawnCropValueGoesBackIntoTheBoxOfItsUnitAndIntoTheNextRecord)
{
    RunSettings run = CaptureRunSettings(form);
    // The window starts with pixels as the crop unit, so this value belongs in TCutNum.
    run.crop.lastDrawn = QStringLiteral("37");
    ShowDrawnCrop(form, run.crop);
    EXPECT_EQ(form.ui.TCutNum->Text(), QStringLiteral("37"));

    form.ui.OptCutPercent->SetValue(true);
    // Captured anew after the switch to percent, so that the record carries the new unit. The
    // capture itself must leave the 37 in the pixel box alone.
    run = CaptureRunSettings(form);
    EXPECT_EQ(form.ui.TCutNum->Text(), QStringLiteral("37"));
    run.crop.lastDrawn = QStringLiteral("7");
    ShowDrawnCrop(form, run.crop);
    EXPECT_EQ(form.ui.TCutPercent->Text(), QStringLiteral("7"));
    // The 7 went to the percent box, and the pixel box keeps its earlier 37: the two units don't
    // overwrite one another.
    EXPECT_EQ(form.ui.TCutNum->Text(), QStringLiteral("37"));
    // A run that drew nothing leaves the box as it is.
    run.crop.lastDrawn.reset();
    ShowDrawnCrop(form, run.crop);
    EXPECT_EQ(form.ui.TCutPercent->Text(), QStringLiteral("7"));
}

} // namespace
} // namespace vantrel
