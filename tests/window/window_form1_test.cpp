// The main window's controls as designed, the adapters' rules for raising handlers, and the
// scenario driver's output and exit status.

#include "support/scenario.h"
#include "window/form1.h"
#include "window/controls/own_state.h"
#include "window/controls/whole_text_tips.h"
#include "window/qt_translations.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QToolTip>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace vantrel {
namespace {

// Decides which adapter class ExpectDesign casts the found widget to and which getters it then
// reads. Panel is the one kind that is checked against a plain Qt class, QGroupBox.
enum class Kind { Check, Option, Text, Combo, List, Label, Button, Panel };

// One row of the design table. The name is the Qt object name by which the widget is looked up;
// enabled and visible are the control's own flags, so a row says nothing about what a disabled or
// hidden parent makes of them.
struct DesignCase {
    const char* name;
    Kind kind;
    // For combo boxes this is the text shown with no item chosen. List rows must leave it nullptr,
    // because ExpectDesign reads no caption for a list and would compare the expected one with an
    // empty string.
    const char16_t* caption; // caption, text box text or panel title; nullptr: not checked
    // Only check boxes, options, combo boxes and lists yield a value. For the other kinds the
    // value read stays at kAny, so a row of those kinds with a real number here would fail.
    int value;               // check state, option 0/1, list index; -9: not checked
    bool enabled;
    bool visible;
};

// Has to lie outside the real values: -1 is in use as the list index of a box with no choice, and
// 0 to 2 are check states.
constexpr int kAny = -9;

// The design state: edit mode, every option unticked with its fields disabled.
const DesignCase kDesign[] = {
    {"Frame1", Kind::Panel, u"功能设置：", kAny, true, true},
    {"Frame2", Kind::Panel, u"视频编辑选项：", kAny, true, true},
    {"Frame3", Kind::Panel, nullptr, kAny, false, true},
    {"Frame4", Kind::Panel, u"合并设置：", kAny, false, true},
    {"Frame6", Kind::Panel, u"视频循环生成设置：", kAny, true, false},
    {"Frame7", Kind::Panel, u"字幕列表(右键清空列表，字幕文件跟视频文件按顺序一一对应，请自行对应)：", kAny, true, false},
    {"Frame8", Kind::Panel, u"视频编辑附加设置：", kAny, true, false},
    {"Frame9", Kind::Panel, nullptr, kAny, false, true},
    {"Frame10", Kind::Panel, nullptr, kAny, false, true},
    {"Frame16", Kind::Panel, nullptr, kAny, false, true},
    {"OptEdit", Kind::Option, u"视频编辑", 1, true, true},
    {"OptZimu", Kind::Option, u"加字幕", 0, true, true},
    {"OptGen", Kind::Option, u"视频随机系列生成", 0, true, true},
    {"OptMerger", Kind::Option, u"视频合并", 0, true, true},
    {"OptCutPexil", Kind::Option, u"每边随机裁剪指定像素", 1, true, true},
    {"OptCutPercent", Kind::Option, u"每边随机裁剪指定百分比", 0, true, true},
    {"ChFrames", Kind::Check, u"逐帧处理", 0, true, true},
    {"ChSerial", Kind::Check, u"随机系列生成模式", 0, false, true},
    {"ChBat", Kind::Check, u"批量", 0, true, true},
    {"ChComp", Kind::Check, u"压缩", 0, true, true},
    {"ChNoComp", Kind::Check, u"快速模式", 0, false, true},
    {"ChResize", Kind::Check, u"重设视频尺寸", 0, false, true},
    {"ChCutTime", Kind::Check, u"视频时间轴裁剪", 0, true, true},
    {"ChPercent", Kind::Check, u"%", 0, false, true},
    {"ChPrecise", Kind::Check, u"高精度", 0, false, true},
    {"ChSizeCut", Kind::Check, u"画面裁剪", 0, true, true},
    {"ChCutOnly", Kind::Check, u"仅画面尺寸裁剪，忽略其他", 0, true, true},
    {"ChRotate", Kind::Check, u"视频旋转/翻转", 0, true, true},
    {"ChAddBack", Kind::Check, u"给视频添加背景图", 0, true, true},
    {"ChBlur", Kind::Check, u"背景虚化", 0, false, true},
    {"ChBlank", Kind::Check, u"背景图空白区20像素以内", 0, false, true},
    {"ChAddTokens", Kind::Check, u"给视频添加表情图", 0, true, true},
    {"ChZoom", Kind::Check, u"表情图自动缩放为视频画面面积的10%-30%", 0, false, true},
    {"ChAddTxt", Kind::Check, u"给视频添加的文字水印(字体微软雅黑，字号自动调整)", 0, true, true},
    {"ChHigh", Kind::Check, u"高清文字", 0, false, true},
    {"ChB", Kind::Check, u"B", 0, false, true},
    {"ChSpeed", Kind::Check, u"变速", 0, true, true},
    {"ChHead", Kind::Check, u"添加片头视频", 0, true, true},
    {"ChBackup", Kind::Check, u"备用处理", 0, false, true},
    {"ChClip", Kind::Check, u"独占模式", 0, false, true},
    {"ChPaire", Kind::Check, u"同名自动匹配", 0, true, true},
    {"ChFromSub", Kind::Check, u"来自...", 0, false, true},
    {"ChFtoJ", Kind::Check, u"繁转简", 0, true, true},
    {"ChFast", Kind::Check, u"快速合并", 0, true, true},
    {"ChFix", Kind::Check, u"固定截取的视频节时长", 1, true, true},
    {"ChCut", Kind::Check, u"同时每边等比裁剪5-30像素后还原原尺寸", 2, true, true},
    {"ChSHOp", Kind::Check, u"显示/隐藏编辑附加选项", 0, true, true},
    {"ChSub", Kind::Check, u"含子文件夹", 0, true, true},
    {"TComp", Kind::Text, u"16", kAny, false, true},
    {"TW", Kind::Text, u"1280", kAny, true, true},
    {"TH", Kind::Text, u"720", kAny, true, true},
    {"THead", Kind::Text, u"1", kAny, false, true},
    {"TEnd", Kind::Text, u"1", kAny, false, true},
    {"TCutNum", Kind::Text, u"5", kAny, true, true},
    {"TCutPercent", Kind::Text, u"1", kAny, false, true},
    {"TBlank", Kind::Text, u"20", kAny, false, true},
    {"TSY", Kind::Text, u"在此指定水印文字，30字以内", kAny, true, true},
    {"TRateV", Kind::Text, u"0", kAny, true, true},
    {"TMaxS", Kind::Text, u"5", kAny, false, true},
    {"TBit", Kind::Text, u"1580", kAny, false, true},
    {"TNewMax", Kind::Text, u"3", kAny, true, true},
    {"TL", Kind::Text, u"500", kAny, true, true},
    {"TV", Kind::Text, u"0031", kAny, true, false},
    {"CmbRotate", Kind::Combo, nullptr, -1, false, true},
    {"CmbSYPic", Kind::Combo, nullptr, -1, false, true},
    {"CmbPosSY", Kind::Combo, nullptr, -1, false, true},
    {"CmbPads", Kind::Combo, nullptr, -1, false, true},
    {"CmbFont", Kind::Combo, nullptr, -1, true, true},
    {"CmbFontFile", Kind::Combo, nullptr, -1, true, false},
    {"CmbFontColor", Kind::Combo, nullptr, -1, true, true},
    {"CmbColor", Kind::Combo, nullptr, -1, true, true},
    {"CmbColorName", Kind::Combo, nullptr, -1, true, false},
    {"CmbColorValue", Kind::Combo, nullptr, -1, true, false},
    {"CmbSize", Kind::Combo, u"1280x720", -1, false, true},
    {"CmbName", Kind::Combo, nullptr, -1, true, true},
    {"List1", Kind::List, nullptr, -1, true, true},
    {"List2", Kind::List, nullptr, -1, true, false},
    {"List3", Kind::List, nullptr, -1, true, true},
    {"List4", Kind::List, nullptr, -1, true, true},
    {"List5", Kind::List, nullptr, -1, true, true},
    {"LBack", Kind::Label, u"背景图(未指定，双击指定背景图)", kAny, false, true},
    {"LSYPic", Kind::Label, u"图片表情水印文件未指定(双击指定)", kAny, true, true},
    {"LHeadV", Kind::Label, u"片头视频未指定(双击指定片头视频)", kAny, false, true},
    {"LInDir", Kind::Label, u"输入目录(未指定)", kAny, true, true},
    {"LZimu", Kind::Label, u"字幕来自哪个文件夹未指定", kAny, true, true},
    {"LTime", Kind::Label, u"已耗时：00:00:00", kAny, true, true},
    {"LHead", Kind::Label, u"秒", kAny, true, true},
    {"LEnd", Kind::Label, u"秒", kAny, true, true},
    {"LMax", Kind::Label, u"3", kAny, true, true},
    {"LMerg", Kind::Label, u"0", kAny, true, true},
    {"Label19", Kind::Label, u"隐藏", kAny, true, true},
    {"CmdAdd", Kind::Button, u"添加文件(&A)...", kAny, true, true},
    {"CmdReadFiles", Kind::Button, u"自动加载(R)...", kAny, false, true},
    {"CmdIn", Kind::Button, u"输入目录(&I)...", kAny, true, true},
    {"CmdOut", Kind::Button, u"输出目录(&O)...", kAny, true, true},
    {"CmdUpdate", Kind::Button, u"更新(&U)", kAny, false, true},
    {"CmdDo", Kind::Button, u"执行(&P)", kAny, false, true},
    {"CmdStop", Kind::Button, u"终止(&S)", kAny, true, false},
    {"CmdAddTo", Kind::Button, u"新增选定项入列表", kAny, false, true},
    {"CmdUnselect", Kind::Button, u"取消主视频列表的选定", kAny, false, true},
    {"CmdAddSub", Kind::Button, u"添加字幕文件", kAny, true, true},
    {"CmdZimu", Kind::Button, u"字幕来自...", kAny, false, true},
    {"CmdAddLogos", Kind::Button, u"添加表情图", kAny, true, true},
    {"CmdAddBacks", Kind::Button, u"添加背景图", kAny, true, true},
    {"CmdPreRate", Kind::Button, u"预览...", kAny, true, true},
};

// The caption or text of a control and its value, read through the control's own kind; fails the
// test when the control is of another kind.
void ExpectDesign(QWidget* widget, const DesignCase& c)
{
    QString caption;
    int value = kAny;
    switch (c.kind) {
    case Kind::Check: {
        auto* box = qobject_cast<CheckBox*>(widget);
        // An ASSERT in this helper returns from the helper only. The caller's loop goes on with
        // the next row, so one control of the wrong kind does not hide the results of the controls
        // after it.
        ASSERT_TRUE(box);
        caption = box->text();
        // Value() tells three states apart: 0 unticked, 1 ticked, 2 greyed. ChCut is the row that
        // expects 2. The numbers differ from Qt::CheckState, where 1 is partially checked and 2 is
        // checked.
        value = box->Value();
        break;
    }
    case Kind::Option: {
        auto* option = qobject_cast<OptionButton*>(widget);
        ASSERT_TRUE(option);
        caption = option->text();
        value = option->Value() ? 1 : 0;
        break;
    }
    case Kind::Text:
        ASSERT_TRUE(qobject_cast<TextBox*>(widget));
        caption = qobject_cast<TextBox*>(widget)->Text();
        break;
    case Kind::Combo:
        ASSERT_TRUE(qobject_cast<ComboBox*>(widget));
        caption = qobject_cast<ComboBox*>(widget)->Text();
        value = qobject_cast<ComboBox*>(widget)->ListIndex();
        break;
    case Kind::List:
        ASSERT_TRUE(qobject_cast<ListBox*>(widget));
        value = qobject_cast<ListBox*>(widget)->ListIndex();
        // Checked for each list row although the table has no field for it: a list must start out
        // empty, not merely without a current item.
        EXPECT_EQ(qobject_cast<ListBox*>(widget)->ListCount(), 0);
        break;
    case Kind::Label:
        ASSERT_TRUE(qobject_cast<Label*>(widget));
        caption = qobject_cast<Label*>(widget)->Caption();
        break;
    case Kind::Button:
        ASSERT_TRUE(qobject_cast<CommandButton*>(widget));
        caption = qobject_cast<CommandButton*>(widget)->Caption();
        break;
    case Kind::Panel:
        ASSERT_TRUE(qobject_cast<QGroupBox*>(widget));
        caption = qobject_cast<QGroupBox*>(widget)->title();
        break;
    }
    // nullptr skips the comparison, whereas an empty literal would demand an empty caption; the
    // two are not interchangeable in the table.
    if (c.caption) {
        EXPECT_EQ(caption, QString::fromUtf16(c.caption));
    }
    if (c.value != kAny) {
        EXPECT_EQ(value, c.value);
    }
    // The own flags are compared because this test does not show the form. QWidget::isVisible()
    // would be false for every child of an unshown window, and isEnabled() would mix in the state
    // of the parents.
    EXPECT_EQ(IsOwnEnabled(widget), c.enabled);
    EXPECT_EQ(IsOwnVisible(widget), c.visible);
}

// GoogleTest builds a new fixture object for every test, so each test starts with a fresh form in
// its design state and an empty data directory of its own, whatever an earlier test changed.
class Form1Design : public ::testing::Test {
protected:
    // Must stay declared before the form: members are built in this order, and the form's
    // initialiser reads data.path(). Destruction runs the other way round, so the directory
    // outlives the form that was given its path.
    QTemporaryDir data;
    // The first path becomes state.ProgramDir and the data path shows up as state.AppDataDir. The
    // paths are passed with their trailing slash, and FormLevelValuesStartAsTheRunsExpect checks
    // that it is kept.
    Form1 form{{QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/"), data.path() + u'/', data.path() + u'/'}};
};

TEST_F(Form1Design, EveryNamedControlHasItsKindCaptionAndDesignState)
{
    for (const DesignCase& c : kDesign) {
        SCOPED_TRACE(c.name);
        // findChild searches at every depth, so a control may move to another panel without
        // breaking this test, but renaming its object does. A missing control ends the test here,
        // before a null pointer reaches ExpectDesign.
        auto* widget = form.findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_TRUE(widget);
        ExpectDesign(widget, c);
    }
}

TEST_F(Form1Design, EveryControlPointerIsSetAndNamedAsItsMember)
{
    // Spot checks that the members are the named controls (the whole table goes by name).
    EXPECT_EQ(form.ui.CmdDo->objectName(), QStringLiteral("CmdDo"));
    EXPECT_EQ(form.ui.MSF->objectName(), QStringLiteral("MSF"));
    // The two labels have to be children of the picture boxes they lie on, so that they move, show
    // and hide together with them.
    EXPECT_EQ(form.ui.LScale->parentWidget(), form.ui.Picture1);
    EXPECT_EQ(form.ui.Label19->parentWidget(), form.ui.Pre);
    EXPECT_FALSE(IsOwnVisible(form.ui.Picture1));
    EXPECT_FALSE(IsOwnVisible(form.ui.Pre));
    EXPECT_EQ(form.ui.Timer1->interval(), 1000);
    EXPECT_FALSE(form.ui.Timer1->isActive());
    // isAncestorOf accepts any depth, so layouts and panels in between may change freely. What
    // counts is that disabling Frame5 disables these buttons, since Qt passes a parent's disabled
    // state down to its children.
    for (QWidget* inside : std::initializer_list<QWidget*>{form.ui.CmdAdd, form.ui.CmdReadFiles,
                                                          form.ui.CmdIn, form.ui.CmdOut,
                                                          form.ui.CmdUpdate, form.ui.CmdDo})
        EXPECT_TRUE(form.ui.Frame5->isAncestorOf(inside)) << inside->objectName().toStdString();
    for (QWidget* inside : std::initializer_list<QWidget*>{form.ui.List1, form.ui.List3,
                                                          form.ui.List4, form.ui.List5,
                                                          form.ui.OptEdit, form.ui.Frame2})
        EXPECT_TRUE(form.ui.Frame1->isAncestorOf(inside)) << inside->objectName().toStdString();
    // Usable while a run locks Frame1 and Frame5.
    for (QWidget* outside : std::initializer_list<QWidget*>{form.ui.CmdStop, form.ui.ChClip,
                                                           form.ui.MSF, form.ui.List2})
        EXPECT_FALSE(form.ui.Frame1->isAncestorOf(outside) || form.ui.Frame5->isAncestorOf(outside))
            << outside->objectName().toStdString();
}

TEST_F(Form1Design, FormLevelValuesStartAsTheRunsExpect)
{
    EXPECT_EQ(form.state.EditOptionCount, 0);
    // An ffmpeg overlay position, x before the colon and y after it: 10 pixels in from the right
    // edge and 10 down from the top. For a 1280 pixel wide video and a 100 pixel wide picture, x
    // is 1280 - 100 - 10 = 1170.
    EXPECT_EQ(form.state.OverlayPosition, QStringLiteral("main_w-overlay_w-10:10"));
    // The blanks at both ends belong to the value and are compared too. They keep the option apart
    // from its neighbours when it is joined into a longer argument string.
    EXPECT_EQ(form.state.VideoCodecArgs, QStringLiteral(" -vcodec libx264 "));
    EXPECT_TRUE(form.state.SpeedFilterArgs.isEmpty());
    EXPECT_FALSE(form.state.StopRequested);
    EXPECT_EQ(form.state.AppDataDir, data.path() + u'/');
    EXPECT_EQ(form.state.ProgramDir, QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/"));
}

TEST_F(Form1Design, ListsHoldTheirItems)
{
    const Form1Controls& ui = form.ui;
    EXPECT_EQ(ui.CmbRotate->ListCount(), 6);
    EXPECT_EQ(ui.CmbRotate->List(4), QStringLiteral("Hflip-水平左右翻转"));
    // The digit at the start of an item is not its list index: the item starting with 0 sits at
    // index 2. Code that needs the digit must take it from the text, not from ListIndex().
    EXPECT_EQ(ui.CmbRotate->List(2), QStringLiteral("0-顺时针旋转90度后左右翻转"));
    // The two position lists are held to the same count and the same sampled items, so an index
    // means the same place in both as far as these samples go.
    for (const ComboBox* positions : {ui.CmbSYPic, ui.CmbPosSY}) {
        ASSERT_EQ(positions->ListCount(), 6);
        EXPECT_EQ(positions->List(0), QStringLiteral("右上角"));
        EXPECT_EQ(positions->List(4), QStringLiteral("底部居中"));
    }
    EXPECT_EQ(ui.CmbFontColor->ListCount(), 4);
    EXPECT_EQ(ui.CmbFontColor->List(3), QStringLiteral("紫罗兰"));
    EXPECT_EQ(ui.CmbPads->ListCount(), 5);
    EXPECT_EQ(ui.CmbPads->List(4), QStringLiteral("四周扩边10%，视频距顶部4%"));
    EXPECT_EQ(ui.CmbName->List(0), QStringLiteral("默认0001递增命名"));

    ASSERT_EQ(ui.CmbSize->ListCount(), 27);
    EXPECT_EQ(ui.CmbSize->List(0), QStringLiteral("1280x720"));
    // Items are compared to the last character, including the blank at the end. Code that splits a
    // size has to cope with that blank and with the multiplication sign used here instead of a
    // letter.
    EXPECT_EQ(ui.CmbSize->List(1), QStringLiteral("640×480 "));
    EXPECT_EQ(ui.CmbSize->List(3), QStringLiteral("540×960 "));
    EXPECT_EQ(ui.CmbSize->List(26), QStringLiteral("1366×768"));
    // Starts at 1 because item 0, "1280x720", is the only one written with the letter x. The later
    // items must keep the multiplication sign.
    for (int i = 1; i < 27; ++i)
        EXPECT_FALSE(ui.CmbSize->List(i).contains(u'x')) << i;
}

TEST_F(Form1Design, ColourListsRunParallelWithTheCssComponents)
{
    const Form1Controls& ui = form.ui;
    // One colour is spread over three lists and tied together by its index alone. An item added,
    // removed or sorted in just one of them would pair a caption with another colour's name or
    // components, hence the equal counts here and the samples below.
    ASSERT_EQ(ui.CmbColor->ListCount(), 136);
    ASSERT_EQ(ui.CmbColorName->ListCount(), 136);
    ASSERT_EQ(ui.CmbColorValue->ListCount(), 136);
    struct Entry { int index; const char16_t* caption; const char* name; const char* rgb; };
    // Samples from the first index, 0, to the last, 135. With entries in between, an item inserted
    // into one list and dropped again further down shows up at the samples in that stretch, even
    // though the counts still agree.
    const Entry entries[] = {
        {0, u"纯白", "white", "255,255,255"},     {1, u"纯绿", "green", "0,128,0"},
        {25, u"深紫罗兰色", "darkviolet", "148,0,211"}, {44, u"道奇蓝", "dodgerblue", "30,144,255"},
        {65, u"绿玉\\碧绿色", "aquamarine", "127,255,212"}, {106, u"(浓汤)乳脂,番茄等", "bisque", "255,228,196"},
        {132, u"浅灰色", "lightgrey", "211,211,211"}, {135, u"暗淡的灰色", "dimgray", "105,105,105"},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(ui.CmbColor->List(e.index), QString::fromUtf16(e.caption));
        EXPECT_EQ(ui.CmbColorName->List(e.index), QLatin1String(e.name));
        EXPECT_EQ(ui.CmbColorValue->List(e.index), QLatin1String(e.rgb));
    }
    // Two commas mean three components, as in "148,0,211". This covers the entries that the
    // samples above leave out.
    for (int i = 0; i < 136; ++i)
        EXPECT_EQ(ui.CmbColorValue->List(i).count(u','), 2) << i;
}

TEST_F(Form1Design, BoxesLimitTypingToTheirFieldLengthsOnly)
{
    // The boxes that limit typing, with the number of characters each accepts. A text box not
    // named here must report 0, which stands for no limit, so a new limit on the form needs an
    // entry here as well.
    const std::map<QString, int> lengths = {{"TCutNum", 4}, {"TL", 4},   {"TMaxS", 4}, {"TNewMax", 4}, {"TRateV", 4},
                                            {"TW", 4},      {"THead", 3}, {"TEnd", 3},  {"TSY", 30}};
    const QList<TextBox*> boxes = form.findChildren<TextBox*>();
    // Makes sure the loop below also meets boxes without a limit; if the form had only the limited
    // ones, the expectation of 0 would go untested.
    ASSERT_GT(boxes.size(), static_cast<qsizetype>(lengths.size()));
    for (const TextBox* box : boxes) {
        const auto length = lengths.find(box->objectName());
        EXPECT_EQ(box->TypingLimit(), length == lengths.end() ? 0 : length->second) << box->objectName().toStdString();
    }
    // Text the program writes stays whole; typing stops at the length (pasting too).
    TextBox& percent = *form.ui.TCutPercent;
    percent.SetText(QStringLiteral("3.05"));
    EXPECT_EQ(percent.Text(), QStringLiteral("3.05"));
    TextBox& head = *form.ui.THead;
    // THead is disabled by design, and a disabled widget ignores key events, so the typing below
    // would leave it empty.
    head.setEnabled(true);
    // Five characters in a box limited to three: SetText must not cut them, because the limit
    // applies to typing only.
    head.SetText(QStringLiteral("12.25"));
    EXPECT_EQ(head.Text(), QStringLiteral("12.25"));
    head.SetText(QString());
    // The same five characters typed one by one: "1", "2" and "." fill the limit of three, and the
    // last "2" and "5" are dropped.
    QTest::keyClicks(&head, QStringLiteral("12.25"));
    EXPECT_EQ(head.Text(), QStringLiteral("12."));
    TextBox& text = *form.ui.TSY;
    // Enabling the box alone would not do, since a disabled ancestor keeps its children disabled
    // in effect. The loop therefore walks up to the window and enables each widget on the way.
    for (QWidget* w = &text; w != nullptr; w = w->parentWidget())
        w->setEnabled(true);
    text.SetText(QString());
    // Types five characters more than the limit of 30, so exactly 30 must remain. The limit counts
    // characters and not bytes, which matters for Chinese text.
    for (int i = 0; i < 35; ++i) // one key press per character, as an input method types them
        QTest::sendKeyEvent(QTest::Click, &text, Qt::Key_unknown, QStringLiteral("字"), Qt::NoModifier);
    EXPECT_EQ(text.Text(), QString(30, QChar(u'字')));
    // Leaves room for two characters: 28 are in the box and the clipboard holds six, so pasting
    // may add only "ab" to reach 30.
    text.SetText(QStringLiteral("0123456789012345678901234567"));
    QGuiApplication::clipboard()->setText(QStringLiteral("abcdef"));
    // Puts the cursor at the end without selecting anything; with a selection the paste would
    // replace text instead of adding to it.
    text.end(false);
    QTest::keyClick(&text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text.Text(), QStringLiteral("0123456789012345678901234567ab"));
}

TEST_F(Form1Design, GridShowsEveryColumnsValuesAtTheDefaultSize)
{
    FlexGrid& grid = *form.ui.MSF;
    // Seven tab-separated fields fill columns 0 to 6. The status column, 7, stays empty until it
    // is written on its own.
    grid.AddItem(QStringLiteral("clip\tmp4\t/videos\t3840\t2160\t12.345\t16100"));
    // Column positions and the viewport's width are only meaningful once the window has been shown
    // and its layout has run, which is why the pending events are processed before anything is
    // measured.
    form.show();
    QCoreApplication::processEvents();
    const QFontMetrics metrics = grid.fontMetrics();
    int right = 0;

    for (int c = 0; c < grid.Cols(); ++c) {
        right = std::max(right, grid.columnViewportPosition(c) + grid.columnWidth(c));
        // Every column, the long text ones included, must be wider than its title in row 0.
        EXPECT_GT(grid.columnWidth(c), metrics.horizontalAdvance(grid.TextMatrix(0, c))) << c;
        // Leaves out the name, path and status columns, whose texts can be of any length. The
        // others need more than 6 pixels beyond the text of the sample row.
        if (c != 0 && c != 2 && c != 7) { // the number and type columns show their values whole
            EXPECT_GT(grid.columnWidth(c), metrics.horizontalAdvance(grid.TextMatrix(1, c)) + 6) << c;
        }
    }
    // The status column lies inside the grid's view, and has room for a verdict.
    EXPECT_LE(right, grid.viewport()->width());
    // The status column's needs are tested with a sample verdict, because the row added above
    // leaves that cell empty.
    EXPECT_GT(grid.columnWidth(7), metrics.horizontalAdvance(QStringLiteral("Ok!0.523Mb；")));
}

TEST_F(Form1Design, GridHasOnlyItsTitleRowWithTheDesignWidths)
{
    const FlexGrid& grid = *form.ui.MSF;
    // Rows() counts the title row, so 1 means that the grid holds no files.
    EXPECT_EQ(grid.Rows(), 1);
    ASSERT_EQ(grid.Cols(), 8);
    const char16_t* titles[] = {u"文件名", u"类型", u"路径", u"宽", u"高", u"时长", u"比特", u"状态"};
    const int twips[] = {3200, 500, 1600, 500, 500, 1000, 600, 3900};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(grid.TextMatrix(0, c), QString::fromUtf16(titles[c]));
        // Widths are given in twips, 1440 to the inch, and may be off by one pixel from rounding.
        // At 96 dpi a pixel is 15 twips, so 500 twips are 33.3 pixels, and 33 whole pixels read
        // back as 495.
        EXPECT_NEAR(grid.ColWidth(c), twips[c], TwipsPerPixel());
    }
    const StatusBar& bar = *form.ui.Stb;
    ASSERT_EQ(bar.PanelCount(), 5);
    EXPECT_EQ(bar.PanelText(kHomePanel), QStringLiteral("主页"));
    EXPECT_EQ(bar.PanelText(kFileCountPanel), QStringLiteral("文件数：0"));
    EXPECT_TRUE(bar.PanelText(kStatusPanel).startsWith(QStringLiteral("状态：")));
    EXPECT_EQ(bar.PanelText(kForumPanel), QStringLiteral("论坛"));
}

// Every shown control gets at least the room it needs at 1366x768, in each mode's arrangement of
// panels (the handlers show and hide these panels; here they are set directly).
TEST_F(Form1Design, NothingIsClippedAt1366x768InAnyMode)
{
    // The initializer lists do not own their elements; the arrays behind them live as long as the
    // table they are written in. Copying a row somewhere that outlives the table would leave its
    // lists dangling.
    struct Arrangement { const char* mode; std::initializer_list<QWidget*> shown; std::initializer_list<QWidget*> hidden; };
    const Form1Controls& ui = form.ui;
    // The rows build on one another: each changes only the panels it names and inherits the rest.
    // Frame8, shown by the second row, stays until the third hides it, so reordering rows changes
    // what is tested.
    const Arrangement arrangements[] = {
        {"edit", {}, {}},
        {"edit with extra settings", {ui.Frame8}, {}},
        {"subtitles", {ui.Frame7}, {ui.Frame8}},
        {"random series", {ui.Frame8, ui.Frame6}, {ui.Frame7}},
        {"merge", {ui.List2}, {ui.Frame8, ui.Frame6}},
    };
    // The window gets 740 of the 768 pixels of screen height, and the same height is the bound for
    // the minimum size below.
    form.resize(1366, 740);
    form.show();
    for (const Arrangement& a : arrangements) {
        SCOPED_TRACE(a.mode);
        // Hidden first, as the mode handlers do: the panels of two modes are never shown at once.
        for (QWidget* w : a.hidden)
            w->hide();
        for (QWidget* w : a.shown)
            w->show();
        // Puts a progress text into the status bar so that its needs count in the minimum size
        // measured next.
        ui.Stb->SetPanelText(kStatusPanel, QStringLiteral("状态：文件添加中...100/100"));
        QCoreApplication::processEvents();
        // Checked before the single controls: if the layout's minimum exceeded these bounds, the
        // window would no longer be measured at the intended size, and the checks that follow
        // would mean little. ASSERT therefore ends the test.
        ASSERT_LE(form.minimumSizeHint().width(), 1366);
        ASSERT_LE(form.minimumSizeHint().height(), 740);
        for (QWidget* control : form.findChildren<QWidget*>()) {
            // Unnamed children, such as a widget's inner parts, are skipped. isVisible() also
            // takes the parents into account, so the controls of a hidden panel drop out with it.
            if (control->objectName().isEmpty() || !control->isVisible())
                continue;
            // Inside the widget that holds it: a row squeezed below its needs pushes its last
            // control out of sight, even when that control is still inside the window.
            EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
                << control->objectName().toStdString();
            if (qobject_cast<Label*>(control) && control->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
                continue; // path labels shorten their caption and show it whole as tool tip
            // geometry() is relative to the parent, so the corner is mapped to the form first. A
            // control can lie within its parent and still outside the window when the parent
            // itself sticks out.
            const QRect inWindow(control->mapTo(&form, QPoint(0, 0)), control->size());
            EXPECT_TRUE(form.rect().contains(inWindow)) << control->objectName().toStdString();
            EXPECT_GE(control->width(), control->minimumSizeHint().width())
                << control->objectName().toStdString();
        }
    }
}

// Where every named control shown in the window lies, in window coordinates.
std::map<QString, QRect> ShownPlaces(const Form1& form)
{
    // Keyed by object name and held in window coordinates. A control whose panel moves is thereby
    // seen to move, although its geometry within the panel is unchanged. The form must be shown,
    // since isVisible() is false for everything in a hidden window.
    std::map<QString, QRect> places;
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        // Names starting with "qt_" belong to the inner widgets Qt creates, such as a scroll
        // area's viewport, and are no controls of this form.
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_"))
            && control->isVisible())
            places[control->objectName()] = QRect(control->mapTo(&form, QPoint(0, 0)), control->size());
    }
    return places;
}

// The design fixture with its window already shown and laid out, for tests that measure geometry,
// grab pixels or ask for tool tips. SetUp runs after the base fixture has built the form and
// before each test body.
class Form1AtDesktopSize : public Form1Design {
protected:
    void SetUp() override
    {
        form.resize(1366, 740);
        form.show();
        QCoreApplication::processEvents();
    }

    // The whole text a tool tip over the item shows, or nothing.
    static QString ToolTipOver(QAbstractItemView& view, const QModelIndex& index)
    {
        QToolTip::hideText();
        const QPoint at = view.visualRect(index).center();
        // An item view receives its help events through its viewport, and visualRect is in
        // viewport coordinates too, so both the position and the receiver are the viewport's.
        // sendEvent delivers at once, so the tip can be read straight after the call.
        QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

// The first preview after start-up fills the box that covers the grid, and the label that hides
// it is light with dark text on a dark picture.
TEST_F(Form1AtDesktopSize, FirstPicturePreviewFillsItsBoxAndItsHideLabelStaysReadable)
{
    QImage dark(400, 300, QImage::Format_RGB32);
    // This colour has a qGray of (16*11 + 16*16 + 24*5) / 32 = 17, well under the bound of 40 used
    // for the preview below, which leaves room for scaling.
    dark.fill(QColor(16, 16, 24));
    const QString picture = data.path() + QStringLiteral("/dark.png");
    ASSERT_TRUE(dark.save(picture));
    form.ui.List5->AddItem(picture);
    // The item has to be current before the double click is raised, because the DblClick signal
    // carries no item of its own.
    form.ui.List5->SetListIndex(0);
    emit form.ui.List5->DblClick();
    QCoreApplication::processEvents();

    PictureBox& preview = *form.ui.Pre;
    ASSERT_TRUE(preview.isVisible());
    // Equal geometry means the preview covers the grid exactly, neither leaving a strip of it
    // visible nor lying over its neighbours.
    EXPECT_EQ(preview.geometry(), form.ui.MSF->geometry());
    // The canvas must have the box's final size. One made for the size before the layout ran would
    // fill only part of the box.
    EXPECT_EQ(preview.Canvas().size(), preview.size());
    const QImage shown = preview.grab().toImage();
    // The middle and three corners, each 2 pixels in from the edge. If the picture failed to reach
    // an edge, a lighter background would show at one of them and break the bound of 40.
    for (const QPoint at : {QPoint(shown.width() / 2, shown.height() / 2), QPoint(shown.width() - 2, shown.height() - 2),
                            QPoint(shown.width() - 2, 2), QPoint(2, shown.height() - 2)})
        EXPECT_LT(qGray(shown.pixel(at)), 40) << at.x() << "," << at.y();

    Label& hide = *form.ui.Label19;
    ASSERT_TRUE(hide.isVisible());
    EXPECT_TRUE(preview.rect().contains(hide.geometry()));
    EXPECT_GE(hide.width(), hide.fontMetrics().horizontalAdvance(hide.Caption()));
    // Grabs the label itself and counts its pixels: above 200 is light background, below 100 is
    // dark text. The greys between, as smoothed letter edges give, count as neither. More than
    // half must be light, with over 10 dark ones to prove that text is drawn.
    const QImage label = hide.grab().toImage();
    int light = 0;
    int darkText = 0;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x) {
            const int grey = qGray(label.pixel(x, y));
            light += grey > 200 ? 1 : 0;
            darkText += grey < 100 ? 1 : 0;
        }
    EXPECT_GT(light, label.width() * label.height() / 2);
    EXPECT_GT(darkText, 10);
}

// Ticking frame mode, switching modes, showing the extra settings and the stop button of a run
// move no control that was shown before and after.
TEST_F(Form1AtDesktopSize, ControlsKeepTheirPlacesWhenOthersAppearOrHide)
{
    Form1Controls& ui = form.ui;
    for (int i = 0; i < 3; ++i)
        ui.MSF->AddItem(QStringLiteral("clip %1\tmp4\t/videos\t640\t360\t3\t56").arg(i));
    const int gridWidth = ui.MSF->width();
    // The steps run in this order on one form and each starts from the state the last one left, so
    // a step covers the change between two neighbouring states and not a change from the design
    // state.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"frame mode on", [&] { ui.ChFrames->SetValue(1); }},
        {"frame mode off", [&] { ui.ChFrames->SetValue(0); }},
        {"extra settings shown", [&] { ui.ChSHOp->SetValue(1); }},
        {"subtitle mode", [&] { ui.OptZimu->SetValue(true); }},
        {"series mode", [&] { ui.OptGen->SetValue(true); }},
        {"merge mode", [&] { ui.OptMerger->SetValue(true); }},
        {"edit mode", [&] { ui.OptEdit->SetValue(true); }},
        {"frame mode off again", [&] { ui.ChFrames->SetValue(0); }},
        {"a run shows its stop button", [&] { ui.CmdStop->show(); }},
        {"and hides it", [&] { ui.CmdStop->hide(); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        // Taken anew before each step, so that a failure names the step that moved the control.
        const std::map<QString, QRect> before = ShownPlaces(form);
        step();
        QCoreApplication::processEvents();
        for (const auto& [name, place] : ShownPlaces(form)) {
            // A control that appears in this step has no earlier place and is skipped, and one
            // that disappears is not in the new map at all. Only controls shown both before and
            // after are held to their place.
            if (const auto was = before.find(name); was != before.end()) {
                EXPECT_EQ(place, was->second) << name.toStdString();
            }
        }
        // Compared with the width from before the first step, which the grid has to keep through
        // all modes.
        EXPECT_EQ(ui.MSF->width(), gridWidth);
    }
}

// At the default size every drop-down shows its longest item whole, the grid gives its spare
// width to the name and path and shortens a long path in the middle, and the merge list shows
// a group's paths; a shortened text shows whole in its tool tip.
TEST_F(Form1AtDesktopSize, EveryValueIsReadableAt1366x768)
{
    Form1Controls& ui = form.ui;
    for (const ComboBox* list : form.findChildren<ComboBox*>()) {
        if (list == ui.CmbFont || !list->isVisible())
            continue; // the font list is filled at start-up and keeps its width
        int widest = 0;
        for (int i = 0; i < list->ListCount(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->List(i)));
        // The 20 pixels beyond the text are for the frame and the arrow of the drop-down, which
        // take their part of the control's width.
        EXPECT_GE(list->width(), widest + 20) << list->objectName().toStdString();
    }
    for (const char16_t* item : {u"Hflip-水平左右翻转", u"默认0001递增命名", u"四周扩边10%，视频居中"}) {
        const QString text = QString::fromUtf16(item);
        // Finds the box that holds the item: CmbRotate, then CmbName, and CmbPads when neither has
        // it. The fallback is a guess, which is why the next line asserts that the item is there.
        const ComboBox* list = ui.CmbRotate->findText(text) >= 0 ? ui.CmbRotate
                               : ui.CmbName->findText(text) >= 0 ? ui.CmbName : ui.CmbPads;
        ASSERT_GE(list->findText(text), 0) << text.toStdString();
        EXPECT_GE(list->width(), list->fontMetrics().horizontalAdvance(text) + 20) << text.toStdString();
    }

    FlexGrid& grid = *ui.MSF;
    const QString folder = QStringLiteral("/home/someone/视频/2024 夏天的旅行/手机里导出的/第二天");
    grid.AddItem(QStringLiteral("旅行 vlog 01\tmp4\t") + folder + QStringLiteral("\t1920\t1080\t12.5\t8000"));
    // The verdict goes in separately because the row added above fills only columns 0 to 6.
    grid.SetTextMatrix(1, 7, QStringLiteral("状态：失败，字幕文件中没有可用的字幕"));
    QCoreApplication::processEvents();
    int columns = 0;
    for (int c = 0; c < grid.Cols(); ++c)
        columns += grid.columnWidth(c);
    // Equality is asked for, not just an upper bound: a smaller sum would leave an empty strip,
    // and a larger one would need horizontal scrolling.
    EXPECT_EQ(columns, grid.viewport()->width()); // no spare width left over
    EXPECT_FALSE(WholeTextTips::Shortened(grid, grid.model()->index(0, 0)));
    EXPECT_GE(grid.columnWidth(2), 90); // the start and the end of a path show
    for (const int column : {2, 7}) {
        // Rows count differently in the two interfaces. The model holds only the files, so its row
        // 0 is row 1 of TextMatrix, where row 0 is the titles. Mixing them up would compare the
        // tip with another row's text.
        const QModelIndex cell = grid.model()->index(0, column);
        EXPECT_TRUE(WholeTextTips::Shortened(grid, cell)) << column;
        EXPECT_EQ(ToolTipOver(grid, cell), grid.TextMatrix(1, column)) << column;
    }

    ui.OptMerger->SetValue(true);
    QCoreApplication::processEvents();
    const QStringList paths = {folder + QStringLiteral("/旅行 vlog 01.mp4"), folder + QStringLiteral("/旅行 vlog 02.mp4")};
    // A merge group is one list item: its paths joined by tabs, with a tab after the last one too.
    // The tool tip below shows one path per line and no empty line for that closing tab.
    ui.List1->AddItem(paths.join(u'\t') + u'\t');
    QCoreApplication::processEvents();
    EXPECT_GE(ui.List1->viewport()->width(), 300);
    const QModelIndex group = ui.List1->model()->index(0, 0);
    // The item is exactly as wide as the view, so a long group is shortened to fit and its full
    // text is left to the tool tip.
    EXPECT_EQ(ui.List1->visualRect(group).width(), ui.List1->viewport()->width());
    EXPECT_EQ(ToolTipOver(*ui.List1, group), paths.join(u'\n'));
}

// Qt's own dialogs speak the window's language whatever the system's.
TEST(QtTexts, QtsOwnDialogButtonsReadChinese)
{
    // Loaded before the dialogs are made, so that their buttons are created with the translated
    // texts. The translation applies to the whole application object, which the tests in this
    // process share, and it is not undone here.
    ASSERT_TRUE(LoadQtChineseTranslations(*QCoreApplication::instance()));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    QFileDialog files;
    // A native dialog would have no Qt child widgets, and the search for the button box below
    // would find nothing.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    const auto* buttons = files.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    // Only part of the text is compared, since Qt's translation may add a shortcut letter to the
    // button.
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->text().contains(QStringLiteral("打开")))
        << buttons->button(QDialogButtonBox::Open)->text().toStdString();
}

// ---- The adapters' rules for raising handlers ----

TEST(ControlAdapters, CheckBoxRaisesClickOnEveryChangeOnlyAndBeforeTheSetterReturns)
{
    CheckBox box(QStringLiteral("x"));
    QList<int> seen;
    QObject::connect(&box, &CheckBox::Click, [&] { seen << box.Value(); });
    // The box starts at 0, so this sets no new state and must raise nothing; the list still holds
    // just the 1 of the next call.
    box.SetValue(0);
    box.SetValue(1);
    EXPECT_EQ(seen, QList<int>{1}); // raised synchronously, with the new state visible
    box.SetValue(1);
    box.SetValue(2);
    box.click(); // a person's click unticks a greyed box
    box.click();
    // The whole trace: setting 1 raises, setting 1 again does not, setting 2 raises, the first
    // click goes from 2 to 0 and the second from 0 to 1.
    EXPECT_EQ(seen, (QList<int>{1, 2, 0, 1}));
}

TEST(ControlAdapters, OptionButtonChosenFromCodeRaisesClickEvenWhenAlreadyChosen)
{
    QWidget panel;
    // Both buttons are children of one panel, which deletes them and also makes them a group: Qt's
    // automatic exclusion works among siblings with the same parent.
    auto* first = new OptionButton(QStringLiteral("a"), &panel);
    auto* second = new OptionButton(QStringLiteral("b"), &panel);
    QSignalSpy firstClicks(first, &OptionButton::Click);
    QSignalSpy secondClicks(second, &OptionButton::Click);
    first->SetValue(true);
    // Unlike a check box, an option set to true raises Click even if it is already chosen. A
    // handler must therefore bear being run twice for the same choice.
    first->SetValue(true);
    EXPECT_EQ(firstClicks.count(), 2);
    second->click();
    EXPECT_TRUE(second->Value());
    EXPECT_FALSE(first->Value());
    EXPECT_EQ(secondClicks.count(), 1);
    EXPECT_EQ(firstClicks.count(), 2); // leaving a button raises nothing
    // Clearing the chosen button from code is allowed and leaves the group with nothing chosen,
    // which clicking within a group cannot do.
    second->SetValue(false);
    EXPECT_FALSE(second->Value());
}

TEST(ControlAdapters, TextBoxRaisesChangeOnlyOnAChangeAndFiltersTypedKeys)
{
    TextBox box(QStringLiteral("16"));
    QSignalSpy changes(&box, &TextBox::Change);
    box.SetText(QStringLiteral("16"));
    EXPECT_EQ(changes.count(), 0);
    box.SetText(QString());
    EXPECT_EQ(changes.count(), 1);

    // A key filter that lets digits pass and discards the rest.
    QObject::connect(&box, &TextBox::KeyPress, [](int& key) {
        if (key < '0' || key > '9')
            key = 0;
    });
    QTest::keyClicks(&box, QStringLiteral("1a2-3"));
    // A character beyond ASCII has to pass through the filter as well. Its code is above '9', so
    // it is discarded and the text stays "123".
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QStringLiteral("中"), Qt::NoModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("123"));

    QSignalSpy validations(&box, &TextBox::Validate);
    box.RaiseValidate();
    EXPECT_EQ(validations.count(), 1);
}

TEST(ControlAdapters, ComboBoxKeepsNoChoiceWhenFilledAndRaisesClickOnIndexChanges)
{
    ComboBox combo;
    QSignalSpy clicks(&combo, &ComboBox::Click);
    combo.AddItems({QStringLiteral("a"), QStringLiteral("b")});
    // QComboBox by itself makes the first item current when an empty box is filled. The adapter
    // has to keep -1 and raise no Click, or filling the lists would run handlers and look like a
    // choice.
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), QString());
    EXPECT_EQ(clicks.count(), 0);
    combo.SetListIndex(1);
    combo.SetListIndex(1);
    combo.SetListIndex(7); // no such item: nothing changes
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(combo.Text(), QStringLiteral("b"));
    // Of the three calls only the first changes the index. Repeating 1 and asking for 7 in a list
    // of two items both raise nothing.
    EXPECT_EQ(clicks.count(), 1);

    ComboBox editable;
    editable.MakeEditable();
    editable.SetText(QStringLiteral("1280x720"));
    editable.AddItems({QStringLiteral("640×480 ")});
    // An editable box keeps its own text when items are added, even text that matches none of
    // them; choosing an item is what replaces it.
    EXPECT_EQ(editable.Text(), QStringLiteral("1280x720"));
    editable.SetListIndex(0);
    EXPECT_EQ(editable.Text(), QStringLiteral("640×480 "));
}

TEST(ControlAdapters, ListBoxRaisesClickOnCurrentItemChangesButNotOnFilling)
{
    ListBox list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    QSignalSpy clicks(&list, &ListBox::Click);
    for (const char* item : {"a", "b", "c"})
        list.AddItem(QLatin1String(item));
    EXPECT_EQ(list.ListIndex(), -1);
    // Selected items and the current item are separate things here: SetSelected marks rows without
    // raising Click, and SetListIndex raises Click without touching the marks. Code that selects
    // rows in a loop thus does not run the Click handler for each.
    list.SetSelected(0, true);
    list.SetSelected(2, true);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(list.SelCount(), 2);
    list.SetListIndex(0);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list.SelCount(), 2); // making an item current keeps the selection
    list.RemoveItem(1);
    EXPECT_EQ(list.Items(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    // Still the one Click from SetListIndex: neither removing an item nor clearing the list raised
    // another.
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ControlAdapters, GridKeepsTitlesInRowZeroAndRefusesRowsItDoesNotHave)
{
    FlexGrid grid(8);
    grid.SetTextMatrix(0, 7, QStringLiteral("状态"));
    EXPECT_EQ(grid.Rows(), 1);
    // With only the title row there is no row 1 to go to, and with no current row there is nothing
    // to extend over columns. The setters answer false instead of failing, so callers have to look
    // at the result.
    EXPECT_FALSE(grid.SetRow(1));
    EXPECT_FALSE(grid.SetTopRow(1));
    EXPECT_FALSE(grid.SetColSel(7));

    grid.AddItem(QStringLiteral("a\tmp4\t/v\t640\t480\t2.5\t900"));
    grid.AddItem(QStringLiteral("b c\tmkv\t/v\t320\t240\t1\t300"));
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 7), QStringLiteral("状态"));
    // Fields are split at tabs only, so a file name with a blank in it stays in one column.
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("b c"));
    EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("2.5"));
    EXPECT_EQ(grid.TextMatrix(1, 7), QString());
    grid.SetTextMatrix(2, 7, QStringLiteral("Ok!"));
    EXPECT_EQ(grid.TextMatrix(2, 7), QStringLiteral("Ok!"));

    EXPECT_TRUE(grid.SetRow(2));
    EXPECT_TRUE(grid.SetColSel(grid.Cols() - 1));
    EXPECT_EQ(grid.Row(), 2);
    // SetRow makes row 2 current, and SetColSel stretches the selection from there to the last
    // column, giving one selected cell in each of the 8 columns. The order matters: the column
    // call needs a current row.
    EXPECT_EQ(grid.selectedItems().size(), 8);
    EXPECT_TRUE(grid.SetTopRow(1));
    EXPECT_EQ(grid.TopRow(), 1);
    // Rows() is 3 with the titles, so the last valid row is 2, and 3 is the first one refused.
    EXPECT_FALSE(grid.SetRow(3));
    // Cutting down to one row is the way to empty the grid: the files go and the title row stays.
    grid.SetRows(1);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 7), QStringLiteral("状态"));
}

TEST(ControlAdapters, SpinnerStepsItsBuddyWithinItsLimitsThroughItsChange)
{
    TextBox buddy(QStringLiteral("2995"));
    UpDown spinner(1, 3000, 10);
    spinner.SetBuddy(&buddy);
    QSignalSpy changes(&buddy, &TextBox::Change);
    // The argument gives the direction and the spinner's own step gives the amount: 2995 + 10 =
    // 3005, which is held to the upper limit of 3000.
    spinner.Spin(1);
    EXPECT_EQ(buddy.Text(), QStringLiteral("3000"));
    spinner.Spin(1);
    EXPECT_EQ(buddy.Text(), QStringLiteral("3000"));
    // The second step starts at the limit and leaves the text as it is, so the box raises no
    // second Change.
    EXPECT_EQ(changes.count(), 1);
    // Text that is no number must not stop the spinner; stepping down from it ends at the lower
    // limit, 1.
    buddy.SetText(QStringLiteral("-"));
    spinner.Spin(-1);
    EXPECT_EQ(buddy.Text(), QStringLiteral("1"));

    Label count(QStringLiteral("3"));
    UpDown groups(2, 30, 1);
    // A label can be the buddy as well as a text box. With limits 2 to 30 and step 1, the count
    // goes from 3 to 2 and the second step down leaves it there.
    groups.SetBuddy(&count);
    groups.Spin(-1);
    groups.Spin(-1);
    EXPECT_EQ(count.Caption(), QStringLiteral("2"));
}

TEST(ControlAdapters, LabelKeepsItsWholeCaptionWhileShowingAShortenedOne)
{
    Label label{QString()};
    // The label is made too narrow for the path before the caption is set, so the caption has to
    // be shortened.
    label.resize(60, 20);
    const QString path = QStringLiteral("/home/someone/视频/a very long folder name/and a file.png");
    label.SetCaption(path);
    EXPECT_EQ(label.Caption(), path);
    // text() is what is drawn, and Caption() is what was set. Code that needs the path must read
    // Caption(), as text() would hand it the shortened form.
    EXPECT_NE(label.text(), path);
    EXPECT_EQ(label.toolTip(), path);
}

TEST(ControlAdapters, ButtonPressedFromCodeRaisesClickAndKeepsItsColour)
{
    CommandButton button(QStringLiteral("更新(&U)"));
    QSignalSpy clicks(&button, &CommandButton::Click);
    button.Press();
    button.click();
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_FALSE(button.BackColor().isValid());
    // 65280 is 255 * 256, so the second of the three colour bytes is full and the others are zero,
    // which gives pure green. Until a colour is set, BackColor() is invalid, so "not set" can be
    // told from any real colour.
    button.SetBackColor(ColorFromValue(65280));
    EXPECT_EQ(button.BackColor(), QColor(0, 255, 0));
}

// ---- The scenario driver ----

using test::Cmd;
using test::LinesOf;
using test::RunScenario;

TEST(ScenarioDriver, ReportsValuesStatesAndTheWholeWindowContent)
{
    QTemporaryDir data;
    const QString dataDir = data.path() + u'/';
    const auto result = RunScenario({
        QStringLiteral("# a comment"),
        Cmd({"get", "OptEdit"}),
        Cmd({"get", "CmdDo"}),
        Cmd({"get", "CmdStop"}),
        Cmd({"get", "TComp"}),
        Cmd({"get", "AppDataDir"}),
        Cmd({"set", "TComp", "20"}), // inside a disabled field: a person cannot reach it
        Cmd({"get", "EditOptionCount"}),
        Cmd({"dump"}),
    }, {QString(), dataDir, dataDir});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // One reply per command, in order; the comment line gives none. A control's reply carries its
    // enabled and visible state, while a form-level value such as AppDataDir has only its name and
    // value.
    const QStringList expectedStart = {
        QStringLiteral("value\tOptEdit\t1\tenabled\tvisible"),
        QStringLiteral("value\tCmdDo\t执行(&P)\tdisabled\tvisible"),
        QStringLiteral("value\tCmdStop\t终止(&S)\tenabled\thidden"),
        QStringLiteral("value\tTComp\t16\tdisabled\tvisible"),
        QStringLiteral("value\tAppDataDir\t") + dataDir,
        QStringLiteral("refused\tTComp"),
    };
    // Only the first six lines are compared as a block. The replies that follow are picked out by
    // their first word, so the order of the dump's parts is not fixed here.
    EXPECT_EQ(result.lines.mid(0, expectedStart.size()), expectedStart);
    // With no files added, the dump's grid part is the title row alone, written as row number 0
    // and the eight titles.
    EXPECT_EQ(LinesOf(result, QStringLiteral("grid")),
              QStringList{QStringLiteral("grid\t0\t文件名\t类型\t路径\t宽\t高\t时长\t比特\t状态")});
    EXPECT_EQ(LinesOf(result, QStringLiteral("files")), QStringList{QStringLiteral("files\t文件数：0")});
    EXPECT_EQ(LinesOf(result, QStringLiteral("pb")), QStringList{QStringLiteral("pb\t0")});
    EXPECT_EQ(LinesOf(result, QStringLiteral("time")), QStringList{QStringLiteral("time\t已耗时：00:00:00")});
    EXPECT_EQ(LinesOf(result, QStringLiteral("list")).size(), 5);
    EXPECT_TRUE(LinesOf(result, QStringLiteral("label")).contains(QStringLiteral("label\tLMerg\t0")));
}

TEST(ScenarioDriver, ActsAsAPersonAndRunsAfterCommandsLater)
{
    // Commands that succeed, such as set and click, print nothing. A refused one prints its line
    // and the run carries on to exit status 0, so a refusal shows in the output only. The wait is
    // longer than the 0.2 seconds of the delayed get, so that its reply still falls within the
    // run.
    const auto result = RunScenario({
        Cmd({"set", "ChBat", "1"}),
        Cmd({"get", "ChBat"}),
        Cmd({"set", "CmbFontColor", "3"}), // its panel is disabled until the text option is ticked
        Cmd({"type", "TNewMax", "7"}),    // its panel is hidden in edit mode
        Cmd({"spin", "UpDown1", "up"}),   // its panel is disabled in edit mode
        Cmd({"click", "ChSub"}),
        Cmd({"after", "0.2", "get", "ChSub"}),
        Cmd({"wait", "0.5"}),
    });
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // The whole output is compared. The ChSub reply comes last because its command was put off,
    // and it shows 1 because the click had already taken effect.
    EXPECT_EQ(result.lines, (QStringList{
        QStringLiteral("value\tChBat\t1\tenabled\tvisible"),
        QStringLiteral("refused\tCmbFontColor"),
        QStringLiteral("refused\tTNewMax"),
        QStringLiteral("refused\tUpDown1"),
        QStringLiteral("value\tChSub\t1\tenabled\tvisible"),
    }));
}

TEST(ScenarioDriver, EndsWithStatusTwoNamingAnUnknownControl)
{
    struct Case { QString command; int status; };
    // Status 2 is kept for a control that does not exist. An unknown command word and a value the
    // control cannot take, such as 7 for a check box, end with 1.
    const Case cases[] = {
        {Cmd({"click", "CmdNothing"}), 2},
        {Cmd({"get", "ChNothing"}), 2},
        {Cmd({"set", "TNothing", "1"}), 2},
        {Cmd({"jump", "CmdDo"}), 1},
        {Cmd({"set", "ChBat", "7"}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        // The bad command stands between two good ones. Only the reply of the first may appear,
        // which shows that the driver stops at the error and does not run the rest.
        const auto result = RunScenario({Cmd({"get", "ChBat"}), c.command, Cmd({"get", "ChSub"})});
        EXPECT_EQ(result.exitCode, c.status);
        EXPECT_EQ(result.lines, QStringList{QStringLiteral("value\tChBat\t0\tenabled\tvisible")});
        if (c.status == 2) {
            // A command is its words joined by tabs, so field 1 is the control's name, and the
            // error text has to mention it.
            EXPECT_TRUE(result.errors.contains(c.command.split(u'\t').at(1)));
        }
    }
}

} // namespace
} // namespace vantrel
