/*
 * Drives the window's list boxes without showing the window: the path list List2, the merge groups
 * in List1, subtitle files in List3, pictures in List4 and List5, and the labels that hold one
 * chosen file. A test queues answers for the scripted dialogs, presses a button or emits a
 * control's signal, then reads lists, captions, beeps and recorded messages. An answer must be
 * queued before the action that opens its dialog. The fixture gives each test its own form and
 * temporary folder, but beeps, messages and list contents add up within a test.
 */
#include "window/lists.h"

#include "support/scripted_dialogs.h"
#include "support/media_fixtures.h"
#include "window/controls/own_state.h"
#include "window/file_collection.h"
#include "window/form1.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Separates the folder from the file names in an open dialog's answer for several files: folder,
// NUL, first name, NUL, second name. A single file can also be answered as one full path without
// any NUL.
const QChar kNul(u'\0');

class ListsTest : public ::testing::Test {
protected:
    ListsTest() : form(FormFolders{dir.path() + "/", dir.path() + "/data/", dir.path() + "/"})
    {
        form.state.VideoFilterPatterns = QStringLiteral("*.mp4;*.mkv;|其他文件(慎用，可能出错或无结果)|*.*");
    }

    ScriptedDialogs& Dialogs() { return scripted.dialogs; }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Texts only, in the order shown, so comparing the whole list also proves that no other
    // message came up since the last clear.
    QStringList Messages() const
    {
        QStringList texts;
        for (const ShownMessage& m : scripted.dialogs.messages)
            texts << m.text;
        return texts;
    }

    // Collects the named (empty) files into the grid and List2 through the open dialog.
    void Collect(const QStringList& names)
    {
        QString answer = dir.path();
        for (const QString& name : names)
            answer += kNul + name;
        Dialogs().openFileAnswers.enqueue(answer);
        form.ui.CmdAdd->Press();
        // Drops what collecting itself reported, so a test reads just the messages of its own
        // steps. Beeps are not reset here.
        Dialogs().messages.clear();
    }

    // Only adds to the selection; a caller that needs exactly these items clears the old selection
    // first.
    void Select(std::initializer_list<int> items)
    {
        for (int i : items)
            form.ui.List2->SetSelected(i, true);
    }

    // Walks the list from the top, so the result is in list order whatever order the items were
    // selected in, and a path collected twice can appear twice.
    QStringList SelectedItems() const
    {
        QStringList selected;
        for (int i = 0; i < form.ui.List2->ListCount(); ++i)
            if (form.ui.List2->Selected(i))
                selected << form.ui.List2->List(i);
        return selected;
    }

    // Members are built in this order and destroyed in reverse. The form's folders come from
    // dir.path(), so dir must stand before form; the scripted dialogs are in place before the form
    // is built and outlive it.
    QTemporaryDir dir;
    ScopedScriptedDialogs scripted;
    Form1 form;
};

TEST_F(ListsTest, MergeGroupsFollowListOrderAndTheGroupSizeLimit)
{
    // The second a.mp4 stays in the list as item 4, which the last case needs to build a group
    // from the same file twice.
    Collect({"a.mp4", "b.mp4", "c.mp4", "d.mp4", "a.mp4"});
    const auto p = [this](const char* name) { return Path(QString::fromUtf8(name)); };
    form.ui.LMax->SetCaption(QStringLiteral("3"));
    struct Case {
        const char* what;
        std::initializer_list<int> selection;
        QString group; // empty: refused with a beep
        bool selectionStays;
    } cases[] = {
        {"exactly LMax", {0, 1, 2}, MergeGroupText({p("a.mp4"), p("b.mp4"), p("c.mp4")}), false},
        {"LMax + 1", {0, 1, 2, 3}, QString(), true},
        {"one item", {1}, QString(), false},
        {"list order, not selection order", {2, 0}, MergeGroupText({p("a.mp4"), p("c.mp4")}), false},
        {"same file twice", {0, 4}, p("a.mp4") + "\t" + p("a.mp4") + "\t", false},
    };
    // The cases share one form and List1 keeps growing, so counts are taken before each press. The
    // three accepted groups land at indexes 0, 1 and 2, and the caption then reads 1, 2 and 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.ui.List2->clearSelection();
        Select(c.selection);
        const QStringList selected = SelectedItems();
        const int groups = form.ui.List1->ListCount();
        const int beeps = Dialogs().beeps;
        form.ui.CmdAddTo->Press();
        if (c.group.isEmpty()) {
            EXPECT_EQ(Dialogs().beeps, beeps + 1);
            EXPECT_EQ(form.ui.List1->ListCount(), groups);
        } else {
            EXPECT_EQ(form.ui.List1->List(groups), c.group);
            EXPECT_EQ(form.ui.LMerg->Caption(), QString::number(groups + 1));
            EXPECT_EQ(form.ui.List2->ListIndex(), 0);
        }
        // Only a selection over the limit survives the press, so that it can be reduced; an
        // accepted group and a lone item both leave nothing selected.
        EXPECT_EQ(SelectedItems(), c.selectionStays ? selected : QStringList());
    }
    EXPECT_FALSE(IsOwnEnabled(form.ui.CmdUnselect));

    // Releasing Ctrl in List2 adds a group as the button does.
    form.ui.List2->clearSelection();
    Select({1, 3});
    // Items 1 and 3 are b.mp4 and d.mp4; they become the fourth group, after the three from the
    // table.
    emit form.ui.List2->KeyUp(17, {});
    EXPECT_EQ(form.ui.List1->List(form.ui.List1->ListCount() - 1),
              MergeGroupText({p("b.mp4"), p("d.mp4")}));
}

TEST_F(ListsTest, EmptyPathListRefusesAGroup)
{
    form.ui.CmdAddTo->Press();
    EXPECT_EQ(Dialogs().beeps, 1);
    EXPECT_EQ(form.ui.List1->ListCount(), 0);
}

// Follows the button's state through the mouse: four selected items against a limit of 3 disable
// CmdAddTo. After CmdUnselect empties the selection, the test releases the left button again
// before it expects CmdAddTo to be enabled.
TEST_F(ListsTest, PathListMouseRules)
{
    Collect({"a.mp4"});
    emit form.ui.List2->MouseUp(Qt::RightButton, {});
    EXPECT_TRUE(Dialogs().messages.isEmpty()); // one item: the grid's own right click clears it

    Collect({"b.mp4", "c.mp4", "d.mp4", "e.mp4"});
    form.ui.LMax->SetCaption(QStringLiteral("3"));
    Select({0, 1, 2, 3});
    emit form.ui.List2->MouseUp(Qt::LeftButton, {});
    EXPECT_FALSE(IsOwnEnabled(form.ui.CmdAddTo));
    emit form.ui.List2->KeyUp(17, {}); // the disabled button is not pressed by Ctrl either
    EXPECT_EQ(form.ui.List1->ListCount(), 0);

    form.ui.CmdUnselect->Press();
    EXPECT_TRUE(SelectedItems().isEmpty());
    EXPECT_FALSE(IsOwnEnabled(form.ui.CmdUnselect));
    emit form.ui.List2->MouseUp(Qt::LeftButton, {});
    EXPECT_TRUE(IsOwnEnabled(form.ui.CmdAddTo));

    Dialogs().messageAnswers.enqueue(MessageAnswer::Ok);
    emit form.ui.List2->MouseUp(Qt::RightButton, {});
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("清空已采集的列表？")});
    EXPECT_EQ(form.ui.List2->ListCount(), 0);
    // The grid is emptied together with the path list; the one row left is the header, as files
    // start at row 1.
    EXPECT_EQ(form.ui.MSF->Rows(), 1);
}

TEST_F(ListsTest, MergeListRemovalAndClearing)
{
    form.ui.List1->AddItem(QStringLiteral("g1"));
    form.ui.List1->AddItem(QStringLiteral("g2"));
    emit form.ui.List1->DblClick();
    EXPECT_EQ(Dialogs().beeps, 1); // no current group
    form.ui.List1->SetListIndex(0);
    emit form.ui.List1->DblClick();
    // The groups were put straight into the list, not through CmdAddTo, so the caption of 1
    // checked next must come from the items left after the removal.
    EXPECT_EQ(form.ui.List1->Items(), QStringList{QStringLiteral("g2")});
    EXPECT_EQ(form.ui.LMerg->Caption(), QStringLiteral("1"));

    // Enabled by hand so that the later check can tell that clearing the list disabled it.
    form.ui.CmdDo->setEnabled(true);
    Dialogs().messageAnswers.enqueue(MessageAnswer::Cancel);
    emit form.ui.List1->MouseUp(Qt::RightButton, {});
    EXPECT_EQ(form.ui.List1->ListCount(), 1);
    // No answer is queued this time, so the dialog falls back on its default button and the group
    // stays.
    emit form.ui.List1->MouseUp(Qt::RightButton, {});
    EXPECT_EQ(form.ui.List1->ListCount(), 1); // the default answer is Cancel
    Dialogs().messageAnswers.enqueue(MessageAnswer::Ok);
    emit form.ui.List1->MouseUp(Qt::RightButton, {});
    EXPECT_EQ(form.ui.List1->ListCount(), 0);
    EXPECT_EQ(form.ui.LMerg->Caption(), QStringLiteral("0"));
    EXPECT_FALSE(IsOwnEnabled(form.ui.CmdDo));
    EXPECT_EQ(Dialogs().messages[0].text, QStringLiteral("确定清空列表？"));
    EXPECT_EQ(Dialogs().messages[0].icon, MessageIcon::Exclamation);
}

TEST_F(ListsTest, SubtitleFilesAreAddedInDialogOrderAndRemoved)
{
    Dialogs().openFileAnswers.enqueue(Path(QStringLiteral("one.srt")));
    form.ui.CmdAddSub->Press();
    EXPECT_TRUE(Dialogs().messages.isEmpty());
    // The names are deliberately unsorted: c, a, b must arrive in that order behind one.srt.
    // Several files at once also bring the closing message, which the single file before did not.
    Dialogs().openFileAnswers.enqueue(dir.path() + kNul + "c 字幕.srt" + kNul + "a.ssa" + kNul + "b.srt");
    form.ui.CmdAddSub->Press();
    EXPECT_EQ(form.ui.List3->Items(),
              (QStringList{Path(QStringLiteral("one.srt")), Path(QStringLiteral("c 字幕.srt")),
                           Path(QStringLiteral("a.ssa")), Path(QStringLiteral("b.srt"))}));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("字幕文件添加完毕！")});
    EXPECT_EQ(Dialogs().openFileRequests[0].filter, QStringLiteral("字幕文件|*.srt;*.ssa"));

    form.ui.List3->SetListIndex(1);
    emit form.ui.List3->DblClick();
    EXPECT_EQ(form.ui.List3->ListCount(), 3);
    EXPECT_FALSE(form.ui.List3->Items().contains(Path(QStringLiteral("c 字幕.srt"))));
    // Removing an item leaves none current, so a second double click cannot take the neighbour by
    // accident.
    emit form.ui.List3->DblClick(); // no current item: nothing goes
    EXPECT_EQ(form.ui.List3->ListCount(), 3);

    // This question defaults to OK, unlike those of the merge and picture lists, so an unanswered
    // dialog clears the list.
    emit form.ui.List3->MouseUp(Qt::RightButton, {}); // default answer OK
    EXPECT_EQ(form.ui.List3->ListCount(), 0);
}

TEST_F(ListsTest, PictureListsAddSeveralOrOneAndRemoveWithTheMiddleButton)
{
    QImage(8, 8, QImage::Format_RGB32).save(Path(QStringLiteral("single.png")));
    // An empty message means that adding several pictures to that list reports nothing, as for
    // List5.
    struct Case {
        CommandButton* button;
        ListBox* list;
        QString message;
        QString clearQuestion;
    } cases[] = {
        {form.ui.CmdAddBacks, form.ui.List5, QString(), QStringLiteral("清空背景图片列表？")},
        {form.ui.CmdAddLogos, form.ui.List4, QStringLiteral("表情图添加完毕！"),
         QStringLiteral("清空表情图片列表？")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        // The previous case leaves its clearing question recorded, which would spoil the checks
        // for no message below.
        Dialogs().messages.clear();
        Dialogs().openFileAnswers.enqueue(Path(QStringLiteral("single.png")));
        c.button->Press();
        EXPECT_EQ(c.list->Items(), QStringList{Path(QStringLiteral("single.png"))});
        EXPECT_EQ(c.list->ListIndex(), 0);
        EXPECT_TRUE(Dialogs().messages.isEmpty());

        Dialogs().openFileAnswers.enqueue(dir.path() + kNul + "x.png" + kNul + "y.png" + kNul + "z.png");
        c.button->Press();
        EXPECT_EQ(c.list->ListCount(), 4);
        EXPECT_EQ(c.list->List(3), Path(QStringLiteral("z.png")));
        EXPECT_EQ(c.list->ListIndex(), 0);
        EXPECT_EQ(Messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});

        // The list now holds single, x, y, z, so index 2 is y.png; three items remain after the
        // middle click.
        c.list->SetListIndex(2);
        emit c.list->MouseUp(Qt::MiddleButton, {});
        EXPECT_FALSE(c.list->Items().contains(Path(QStringLiteral("y.png"))));
        Dialogs().messages.clear();
        emit c.list->MouseUp(Qt::RightButton, {}); // default answer Cancel
        // Asserted rather than expected, because the next lines index messages[0].
        ASSERT_EQ(Dialogs().messages.size(), 1);
        EXPECT_EQ(Dialogs().messages[0].text, c.clearQuestion);
        EXPECT_EQ(Dialogs().messages[0].defaultButton, 2);
        EXPECT_EQ(c.list->ListCount(), 3);
    }
}

TEST_F(ListsTest, PreviewShowsTheWholePictureAndHides)
{
    QImage red(40, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(Path(QStringLiteral("红 色.png"))));
    QFile::copy(Path(QStringLiteral("红 色.png")), Path(QStringLiteral("broken.png")));
    QFile broken(Path(QStringLiteral("broken.png")));
    // Cut to 20 bytes, the file still exists but holds no picture data, so this tests a failed
    // load, not a missing file.
    ASSERT_TRUE(broken.resize(20));
    form.ui.List5->AddItem(Path(QStringLiteral("红 色.png")));
    form.ui.List5->AddItem(Path(QStringLiteral("broken.png")));
    form.ui.Pre->SetCanvasSize(QSize(100, 80));

    form.ui.List5->SetListIndex(0);
    emit form.ui.List5->DblClick();
    // isVisibleTo asks whether the box would show if the form did; isVisible would be false
    // throughout, since the form is never shown.
    EXPECT_TRUE(form.ui.Pre->isVisibleTo(&form));
    const QImage& shown = form.ui.Pre->Canvas();
    // The picture is 40x10 and the box 100x80. Keeping its proportions would give 100x25 and leave
    // at least one of these corners uncovered, so red at both proves that it is stretched.
    for (QPoint corner : {QPoint(1, 1), QPoint(98, 78)}) // scaled to the whole box
        EXPECT_EQ(shown.pixelColor(corner), QColor(Qt::red));

    emit form.ui.Label19->Click();
    EXPECT_FALSE(form.ui.Pre->isVisibleTo(&form));

    form.ui.List5->SetListIndex(1);
    emit form.ui.List5->DblClick();
    EXPECT_EQ(Dialogs().beeps, 1);
    EXPECT_FALSE(form.ui.Pre->isVisibleTo(&form));
}

// Covers three answers: one that names no file, an existing file with quotes and a space in its
// name, and a path that was never created. The first and last beep, hence the counts 1 and 2.
TEST_F(ListsTest, PictureLabelsTakeOnlyAnExistingFile)
{
    QImage(4, 4, QImage::Format_ARGB32).save(Path(QStringLiteral("logo 'x'.png")));
    const QString placeholder = form.ui.LSYPic->Caption();
    Dialogs().openFileAnswers.enqueue(QString());
    emit form.ui.LSYPic->DblClick();
    EXPECT_EQ(form.ui.LSYPic->Caption(), placeholder);
    EXPECT_EQ(Dialogs().beeps, 1);

    Dialogs().openFileAnswers.enqueue(Path(QStringLiteral("logo 'x'.png")));
    emit form.ui.LSYPic->DblClick();
    EXPECT_EQ(form.ui.LSYPic->Caption(), Path(QStringLiteral("logo 'x'.png")));
    EXPECT_FALSE(Dialogs().openFileRequests.last().multipleSelection);

    Dialogs().openFileAnswers.enqueue(Path(QStringLiteral("gone.png")));
    emit form.ui.LBack->DblClick();
    EXPECT_EQ(Dialogs().beeps, 2);
}

TEST_F(ListsTest, IntroClipIsLimitedTo120Seconds)
{
    ClipSpec spec;
    spec.width = 32;
    spec.height = 32;
    // One small frame a second and no sound keep the 125 second clip cheap to make: about 125
    // frames.
    spec.frameRate = QStringLiteral("1");
    spec.audio = false;
    ASSERT_TRUE(MakeClip(Path(QStringLiteral("短 intro.mp4")), spec));
    spec.seconds = 125;
    ASSERT_TRUE(MakeClip(Path(QStringLiteral("long.mp4")), spec));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. It has no readable length, yet gets the same refusal as a clip that is too
    // long.
    QFile(Path(QStringLiteral("not media.mp4"))).open(QIODevice::WriteOnly);
    const QString refusal = QStringLiteral("片头时长超过120秒限制！请更换！");

    // Ticks the box without its own handler, which would ask for the missing clip first.
    const auto tickChHead = [this] {
        const QSignalBlocker quiet(form.ui.ChHead);
        form.ui.ChHead->SetValue(1);
    };
    tickChHead();
    for (const char* refused : {"long.mp4", "not media.mp4"}) {
        Dialogs().openFileAnswers.enqueue(Path(QString::fromUtf8(refused)));
        emit form.ui.LHeadV->DblClick();
        EXPECT_EQ(Messages().value(0), refusal) << refused;
        EXPECT_EQ(form.ui.ChHead->Value(), 0) << refused; // no clip was chosen before
        Dialogs().messages.clear();
        // The refusal unticked the box, so it is ticked again for the next round. The last round
        // leaves it ticked, which the final check of the test relies on.
        tickChHead();
    }

    Dialogs().openFileAnswers.enqueue(Path(QStringLiteral("短 intro.mp4")));
    emit form.ui.LHeadV->DblClick();
    EXPECT_EQ(form.ui.LHeadV->Caption(), Path(QStringLiteral("短 intro.mp4")));

    // With a clip already chosen, a refused one keeps the old clip and the tick.
    Dialogs().openFileAnswers.enqueue(Path(QStringLiteral("long.mp4")));
    emit form.ui.LHeadV->DblClick();
    EXPECT_EQ(form.ui.LHeadV->Caption(), Path(QStringLiteral("短 intro.mp4")));
    // Here the same long.mp4 leaves the tick alone, whereas in the loop above, with no earlier
    // clip to fall back on, it took the tick away.
    EXPECT_EQ(form.ui.ChHead->Value(), 1);
}

} // namespace
} // namespace vantrel
