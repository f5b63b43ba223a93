// The field validators through the scenario driver: keys typed into the fields, the focus leaving
// them, and what each field holds afterwards, with the beeps. Fields are emptied with "set" (as a
// paste would) before typing. The editing keys are pressed on the window itself, with the texts
// that X11 gives them.

#include "support/scripted_dialogs.h"
#include "support/qt_printers.h"
#include "support/scenario_lines.h"
#include "window/form1.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::BarLines;

// Each scenario pairs commands with the lines they must produce. A "get" yields a value line with
// the text and the enabled and visible states, "*" leaves a state open, and a beep appears as a
// line of its own, so its place in the order is checked too.
TEST(FieldValidators, NumberFieldsEndInTheirRuleValue)
{
    // Refused keys beep but leave the rest: "1a2-5" gives two beeps and 125, and "1.5" gives 15.
    // The speed filter follows the corrected value: -200 doubles the timestamps (2.0) and halves
    // the tempo (0.5). A value that is set skips the length limit, so 123456789 stays until the
    // focus leaves and then becomes 10, whereas typing 123456 stops at 1234 without a beep. The
    // spinner stops at 2000, which is still in range, but a typed 2001 falls back to 10.
    const test::EditModeScenario scenarios[] = {
        {"bit rate: empty, too high, leading zeros, letters typed",
         BarLines({"set|OptMerger|1", "set|TBit|", "leave|TBit", "get|TBit", "set|TBit|",
                   "type|TBit|9000", "leave|TBit", "get|TBit", "set|TBit|", "type|TBit|0100",
                   "leave|TBit", "get|TBit", "set|TBit|", "type|TBit|1a2-5", "get|TBit",
                   "leave|TBit", "get|TBit"}),
         BarLines({"value|TBit|419|enabled|visible", "value|TBit|1580|enabled|visible",
                   "value|TBit|100|enabled|visible", "beep", "beep",
                   "value|TBit|125|enabled|visible", "value|TBit|125|enabled|visible"})},
        {"speed value: a lone minus sign, below and above the range; the filter follows",
         BarLines({"set|ChSpeed|1", "set|TRateV|", "type|TRateV|-", "leave|TRateV", "get|TRateV",
                   "get|SpeedFilterArgs", "set|TRateV|", "type|TRateV|-250", "leave|TRateV",
                   "get|TRateV", "get|SpeedFilterArgs", "set|TRateV|", "type|TRateV|500",
                   "leave|TRateV", "get|TRateV", "set|TRateV|", "type|TRateV|1.5", "get|TRateV"}),
         BarLines({"value|TRateV|0|enabled|visible",
                   "value|SpeedFilterArgs|-filter_complex|[0:v]setpts=1.0*PTS[v];[0:a]atempo=1.0[a]|-map|[v]|-map|[a]",
                   "value|TRateV|-200|enabled|visible",
                   "value|SpeedFilterArgs|-filter_complex|[0:v]setpts=2.0*PTS[v];[0:a]atempo=0.5[a]|-map|[v]|-map|[a]",
                   "value|TRateV|400|enabled|visible", "beep", "value|TRateV|15|enabled|visible"})},
        {"crop pixels: above 1000 and below 5 both give 5",
         BarLines({"set|ChSHOp|1", "set|ChSizeCut|1", "set|TCutNum|", "type|TCutNum|1001",
                   "leave|TCutNum", "get|TCutNum", "set|TCutNum|", "type|TCutNum|4",
                   "leave|TCutNum", "get|TCutNum", "set|TCutNum|", "type|TCutNum|1000",
                   "leave|TCutNum", "get|TCutNum"}),
         BarLines({"value|TCutNum|5|enabled|visible", "value|TCutNum|5|enabled|visible",
                   "value|TCutNum|1000|enabled|visible"})},
        {"series counts: the spinner's top stays, typed values beyond it give 10",
         BarLines({"set|OptGen|1", "set|ChSerial|1", "spin|UpDown7|up|300", "leave|TMaxS",
                   "get|TMaxS", "set|TMaxS|", "type|TMaxS|2001", "leave|TMaxS", "get|TMaxS",
                   "set|TNewMax|", "type|TNewMax|1", "leave|TNewMax", "get|TNewMax",
                   "set|TNewMax|", "type|TNewMax|3001", "leave|TNewMax", "get|TNewMax",
                   "set|TL|", "type|TL|1501", "leave|TL", "get|TL", "set|TL|", "type|TL|499",
                   "leave|TL", "get|TL"}),
         BarLines({"value|TMaxS|2000|enabled|visible", "value|TMaxS|10|enabled|visible",
                   "value|TNewMax|2|enabled|visible", "value|TNewMax|10|enabled|visible",
                   "value|TL|500|*|visible", "value|TL|500|*|visible"})},
        {"a value written into a field stays whole and is put in range; typing stops at the length",
         BarLines({"set|OptGen|1", "set|TNewMax|123456789", "get|TNewMax", "leave|TNewMax", "get|TNewMax",
                   "set|TNewMax|", "type|TNewMax|123456", "get|TNewMax"}),
         BarLines({"value|TNewMax|123456789|enabled|visible", "value|TNewMax|10|enabled|visible",
                   "value|TNewMax|1234|enabled|visible"})},
        {"watermark text: blanks only fall back with a beep, and the measuring label follows",
         BarLines({"set|ChAddTxt|1", "set|TSY|   ", "leave|TSY", "get|TSY", "get|LScale",
                   "set|TSY|水印", "leave|TSY", "get|LScale"}),
         BarLines({"beep", "value|TSY|在此指定文字水印|enabled|visible",
                   "value|LScale|在此指定文字水印|*|*", "value|LScale|水印|*|*"})},
    };
    for (const test::EditModeScenario& s : scenarios)
        test::CheckEditModeScenario(s);
}

TEST(FieldValidators, CutHeadAndTail)
{
    // In percent 60 + 40 = 100 is too much, so both fields become 5 with one beep. 150 first
    // becomes 99, which is still too much with a tail of 0. In seconds two zeros mean that nothing
    // is cut: the option is switched off, the fields show 5 but are disabled, and the option count
    // falls to 0. The fields take one decimal point, and text is rewritten in its short form, 2.50
    // as 2.5.
    const test::EditModeScenario scenarios[] = {
        {"percent: head 60 and tail 40 add up to 100, both become 5 with a beep",
         BarLines({"set|ChCutTime|1", "set|ChPercent|1", "set|THead|", "type|THead|60",
                   "leave|THead", "set|TEnd|", "type|TEnd|40", "leave|TEnd", "get|THead",
                   "get|TEnd"}),
         BarLines({"beep", "value|THead|5|enabled|visible", "value|TEnd|5|enabled|visible"})},
        {"percent: head 150 is limited to 99 first; with tail 0 the sum is 99",
         BarLines({"set|ChCutTime|1", "set|ChPercent|1", "set|TEnd|0", "set|THead|",
                   "type|THead|150", "leave|THead", "get|THead", "get|TEnd"}),
         BarLines({"beep", "value|THead|5|enabled|visible", "value|TEnd|5|enabled|visible"})},
        {"seconds: head and tail 0 switch the cut off, both show 5, one beep",
         BarLines({"set|ChCutTime|1", "set|THead|0", "set|TEnd|0", "leave|TEnd", "get|ChCutTime",
                   "get|THead", "get|TEnd", "get|EditOptionCount"}),
         BarLines({"beep", "value|ChCutTime|0|enabled|visible", "value|THead|5|disabled|visible",
                   "value|TEnd|5|disabled|visible", "value|EditOptionCount|0"})},
        {"seconds: 2.50 is written back as 2.5, a second point and letters are refused",
         BarLines({"set|ChCutTime|1", "set|THead|", "type|THead|2.50", "leave|THead", "get|THead",
                   "get|LHead", "set|TEnd|", "type|TEnd|1-x", "get|TEnd"}),
         BarLines({"value|THead|2.5|enabled|visible", "value|LHead|秒|*|visible", "beep", "beep",
                   "value|TEnd|1|enabled|visible"})},
    };
    for (const test::EditModeScenario& s : scenarios)
        test::CheckEditModeScenario(s);
}

// Only typed characters go through a number field's filter: Delete, the arrows, Home, End,
// selecting with Shift and the select-all, copy and cut shortcuts edit as in any box, without a
// beep; a letter is still refused with one.
TEST(FieldValidators, EditingKeysWorkInEveryNumberField)
{
    // Stands before the form, so it also outlives it and can count beeps for the form's whole
    // life.
    ScopedScriptedDialogs beeps;
    QTemporaryDir data;
    Form1 form{{QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/"), data.path() + u'/', data.path() + u'/'}};
    const Form1Controls& ui = form.ui;
    struct Key {
        Qt::Key key;
        // Delete and the Ctrl shortcuts carry a control character as text, which a filter that
        // looks at characters alone would refuse with a beep. Without these texts the test would
        // miss that.
        const char* text; // as the X server delivers it
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    const Key home{Qt::Key_Home, ""};
    const Key end{Qt::Key_End, ""};
    const Key left{Qt::Key_Left, ""};
    const Key right{Qt::Key_Right, ""};
    const Key del{Qt::Key_Delete, "\x7f"};
    const Key selectLeft{Qt::Key_Left, "", Qt::ShiftModifier};
    const Key selectAll{Qt::Key_A, "\x01", Qt::ControlModifier};
    const Key cut{Qt::Key_X, "\x18", Qt::ControlModifier};
    const Key digit7{Qt::Key_7, "7"};
    const Key letter{Qt::Key_X, "x"};
    for (TextBox* field : {ui.TBit, ui.TCutNum, ui.TL, ui.TMaxS, ui.TNewMax, ui.TRateV, ui.THead, ui.TEnd}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // A widget inside a disabled parent is disabled too, so the whole chain up to the window
        // is enabled; some of these fields belong to options that are off.
        for (QWidget* w = field; w != nullptr; w = w->parentWidget())
            w->setEnabled(true);
        // Sends the keys straight to the field, which therefore needs no focus, and returns the
        // text after the last one. The focus does not leave, so no range rule changes the short
        // values used here.
        const auto press = [field](std::initializer_list<Key> keys) {
            for (const Key& k : keys)
                QTest::sendKeyEvent(QTest::Click, field, k.key, QString::fromLatin1(k.text), k.modifiers);
            return field->Text();
        };
        field->SetText(QStringLiteral("123"));
        // The counter runs across all fields, so it starts again at 0 for each.
        beeps.dialogs.beeps = 0;
        EXPECT_EQ(press({home, del}), QStringLiteral("23"));
        // The cursor goes behind "23", Shift and Left select the 3, and Delete removes the
        // selection.
        EXPECT_EQ(press({end, selectLeft, del}), QStringLiteral("2"));
        // The digit replaces the selected text, which shows that select-all took effect.
        EXPECT_EQ(press({selectAll, digit7}), QStringLiteral("7"));
        // From "7" with the cursor behind it: Left and 7 give "77" with the cursor in the middle,
        // Right moves to the end, and the last 7 makes "777".
        EXPECT_EQ(press({left, digit7, right, digit7}), QStringLiteral("777"));
        // Home and Right put the cursor behind the first 7; selecting to the left and cutting
        // removes that digit.
        EXPECT_EQ(press({home, right, selectLeft, cut}), QStringLiteral("77"));
        // Checked before the letter is sent, so that its beep can't hide one from an editing key.
        EXPECT_EQ(beeps.dialogs.beeps, 0);
        // The same key as in the cut shortcut, but without Ctrl and with a printable text: now it
        // is refused, and the field keeps its value.
        EXPECT_EQ(press({letter}), QStringLiteral("77"));
        EXPECT_EQ(beeps.dialogs.beeps, 1);
    }
}

} // namespace
} // namespace vantrel
