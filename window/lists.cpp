/*
 * Turns mouse, key and button events on the side lists and file labels into changes of their
 * contents, and updates the dependent counters and buttons by hand. Paths selected in List2 become
 * one entry of List1 through CmdAddTo_Click, which then refreshes the counter and List2's current
 * item. The list pickers ask the file dialog, tell a single path from a folder with several names,
 * and append full paths. List4 and List5 share their code, steered by a PictureList. What the user
 * has collected lives in the form's controls, and AttachLists makes the connections.
 */
#include "window/lists.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "window/controls/check_state.h"
#include "services/imaging.h"
#include "services/media_probes.h"
#include "window/controls/own_state.h"
#include "window/file_collection.h"
#include "window/form1.h"
#include "window/option_boxes.h"

#include <QFileInfo>
#include <QLayout>
#include <QPainter>

namespace vantrel {

namespace {

// Compared with the code ListBox::KeyUp delivers, which is not a Qt::Key value.
constexpr int kCtrlKey = 17;
// Inclusive: a clip of exactly 120 seconds passes. The refusal message in LHeadV_DblClick spells
// the number out itself, so the two have to change together.
constexpr double kLongestIntroSeconds = 120;

const QString kPictureFilter =
    QStringLiteral("常用图片文件|*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff");
const QString kPngFilter = QStringLiteral("Png|*.png");

// False for a folder too, and for the joined answer of a multiple selection, which is how
// AddPictures tells one chosen file from several.
bool IsExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Read from the caption at each call, so a limit that a mode switch writes there applies at once.
int MaxGroupSize(const Form1& form)
{
    return static_cast<int>(LeadingNumber(form.ui.LMax->Caption()));
}

bool Confirmed(const QString& question, MessageIcon icon, int defaultButton)
{
    return AppDialogs().Message(question, icon, MessageButtons::OkCancel, defaultButton)
           == MessageAnswer::Ok;
}

// The caption is not bound to List1, so each handler here that adds, removes or clears groups
// calls this afterwards.
void ShowMergeCount(Form1& form)
{
    form.ui.LMerg->SetCaption(WholeText(form.ui.List1->ListCount()));
}

// Appends the folder + file name of every chosen file of a multiple answer, in the dialog's order.
void AppendChosenFiles(ListBox& list, const QStringList& pieces)
{
    // The first piece is the folder, so the list must not be empty. {"/v", "a.srt", "b.srt"} adds
    // "/v/a.srt" and then "/v/b.srt"; a folder alone adds nothing.
    const QString& folder = pieces.first();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        // An empty piece would otherwise add the bare folder as if it were a file.
        if (!pieces.at(i).isEmpty())
            list.AddItem(folder + u'/' + pieces.at(i));
    }
}

// --- List2 and the merge list ---------------------------------------------------------------

void List2_Click(Form1& form)
{
    ShowCurrentPathBitRate(form);
    form.ui.CmdUnselect->setEnabled(form.ui.List2->SelCount() > 0);
}

// Releasing Ctrl presses the group button, as a click on it would; a disabled button cannot be
// pressed this way either.
void List2_KeyUp(Form1& form, int keyCode)
{
    // While Ctrl is held the user gathers several paths, and List2_MouseUp has set the button by
    // their number after each click; letting go of the key then completes the group.
    if (keyCode == kCtrlKey && IsOwnEnabled(form.ui.CmdAddTo))
        form.ui.CmdAddTo->Press();
}

void List2_MouseUp(Form1& form, Qt::MouseButton button)
{
    const ListBox& paths = *form.ui.List2;
    // With a single path a right click asks nothing and falls through to the button update below.
    if (button == Qt::RightButton && paths.ListCount() > 1) {
        AskAndClearCollectedFiles(form);
        return;
    }
    // With a limit of 3, a fourth selected path disables the button. Otherwise it depends on the
    // grid holding a row beyond its title row, hence the comparison with 1.
    if (button == Qt::LeftButton && paths.SelCount() > MaxGroupSize(form))
        form.ui.CmdAddTo->setEnabled(false);
    else
        form.ui.CmdAddTo->setEnabled(form.ui.MSF->Rows() > 1);
}

void List1_DblClick(Form1& form)
{
    ListBox& groups = *form.ui.List1;
    if (groups.ListIndex() < 0) {
        AppDialogs().Beep();
        return;
    }
    groups.RemoveItem(groups.ListIndex());
    ShowMergeCount(form);
}

void List1_MouseUp(Form1& form, Qt::MouseButton button)
{
    if (button != Qt::RightButton || form.ui.List1->ListCount() == 0)
        return;
    if (!Confirmed(QStringLiteral("确定清空列表？"), MessageIcon::Exclamation, 2))
        return;
    form.ui.List1->Clear();
    form.ui.CmdDo->setEnabled(false);
    ShowMergeCount(form);
}

// --- Subtitle list ----------------------------------------------------------------------------

void List3_DblClick(Form1& form)
{
    ListBox& subtitles = *form.ui.List3;
    if (subtitles.ListCount() > 0)
        subtitles.RemoveItem(subtitles.ListIndex());
}

void List3_MouseUp(Form1& form, Qt::MouseButton button)
{
    if (button != Qt::RightButton || form.ui.List3->ListCount() == 0)
        return;
    if (Confirmed(QStringLiteral("确定清空列表？"), MessageIcon::Information, 1))
        form.ui.List3->Clear();
}

// --- Picture lists and the preview --------------------------------------------------------------

struct PictureList {
    QString title;
    QString filter;
    // Borrowed from the form's controls, never owned or deleted through this struct.
    ListBox* list;
    QString doneMessage; // after several files; none when empty
    QString clearQuestion;
};

// Built anew for each event. The add button and the mouse handler of List4 both take it from here,
// so they work on the same list.
PictureList WatermarkPictures(Form1& form)
{
    return {QStringLiteral("添加表情图文件列表(表情图应偏大且清晰，会自动缩放的)"), kPngFilter,
            form.ui.List4, QStringLiteral("表情图添加完毕！"), QStringLiteral("清空表情图片列表？")};
}

PictureList BackgroundPictures(Form1& form)
{
    return {QStringLiteral("添加背景图文件列表(背景图应偏大且清晰，会自动缩放的)"), kPictureFilter,
            form.ui.List5, QString(), QStringLiteral("清空背景图片列表？")};
}

// Appends the chosen pictures to the list and moves its current item, so that a double click has a
// picture to preview.
void AddPictures(const PictureList& pictures)
{
    OpenFileRequest request;
    request.title = pictures.title;
    request.filter = pictures.filter;
    request.multipleSelection = true;
    const QString answer = AppDialogs().OpenFiles(request);
    if (answer.trimmed().isEmpty())
        return;
    ListBox& list = *pictures.list;
    // One chosen file comes back as its full path and becomes the current item: added to three
    // entries, it gets index 3.
    if (IsExistingFile(answer)) {
        list.AddItem(answer);
        list.SetListIndex(list.ListCount() - 1);
        return;
    }
    AppendChosenFiles(list, SplitDialogAnswer(answer));
    // After several files the current item is the first of the whole list, not the first of the
    // new ones.
    list.SetListIndex(0);
    if (!pictures.doneMessage.isEmpty())
        AppDialogs().Message(pictures.doneMessage, MessageIcon::Information, MessageButtons::Ok);
}

// Shows the list's current picture scaled to the whole preview box. A list without a current
// item shows nothing; a picture that cannot be read is refused with a beep.
void PreviewPicture(Form1& form, const ListBox& list)
{
    if (list.ListIndex() < 0)
        return;
    const QString path = list.List(list.ListIndex());
    int width = 0;
    int height = 0;
    ImageHandle image;
    // The size is needed as the source rectangle below. If reading it fails, the picture is not
    // loaded at all, and this exit leaves nothing to dispose of.
    if (!GetWidHeight(path, width, height) || !LoadImageFromFile(path, image)) {
        AppDialogs().Beep();
        return;
    }
    // The box takes its place over the grid when shown; only then has it the size to draw into.
    PictureBox& preview = *form.ui.Pre;
    preview.show();
    // Showing the box only schedules the layout. Activating it applies the geometry now, before
    // the canvas size is read for drawing.
    if (QLayout* place = preview.parentWidget()->layout())
        place->activate();
    preview.ClearCanvas();
    {
        // The inner block ends the painter before the box is asked to repaint and the image is
        // released.
        QPainter painter(&preview.Canvas());
        // Width and height are scaled separately, so the proportions are not kept: a 400 by 200
        // picture on a 300 by 300 canvas fills all of it.
        DrawImageToHdc(image, painter, 0, 0, preview.Canvas().width(), preview.Canvas().height(), 0,
                       0, width, height);
    }
    preview.update();
    DisposeImage(image);
}

void PictureList_MouseUp(const PictureList& pictures, Qt::MouseButton button)
{
    ListBox& list = *pictures.list;
    if (list.ListCount() == 0)
        return;
    if (button == Qt::RightButton) {
        if (Confirmed(pictures.clearQuestion, MessageIcon::Information, 2))
            list.Clear();
    } else if (button == Qt::MiddleButton) {
        // Goes by the list's current index, not by the pointer's position.
        list.RemoveItem(list.ListIndex());
    }
}

// --- Single-file labels -------------------------------------------------------------------------

void PickPictureInto(Label& label, const QString& title, const QString& filter)
{
    // Multiple selection is not requested, since the label holds one path. A cancelled dialog ends
    // in the beep like a missing file, and the caption stays as it was.
    OpenFileRequest request;
    request.title = title;
    request.filter = filter;
    const QString answer = AppDialogs().OpenFiles(request);
    if (IsExistingFile(answer))
        label.SetCaption(answer);
    else
        AppDialogs().Beep();
}

} // namespace

QString MergeGroupText(const QStringList& paths)
{
    // The last path gets its TAB as well: "a.mp4" and "b.mp4" give "a.mp4\tb.mp4\t", so splitting
    // at TAB yields an empty piece at the end.
    QString group;
    for (const QString& path : paths)
        group += path + u'\t';
    return group;
}

void ShowCurrentPathBitRate(Form1& form)
{
    const ListBox& paths = *form.ui.List2;
    if (paths.ListIndex() < 0)
        return;
    if (const auto bitRate = GetVideoBitRate(paths.List(paths.ListIndex())))
        form.ui.TBit->SetText(WholeText(*bitRate));
}

void MakeFirstPathCurrent(Form1& form)
{
    ListBox& paths = *form.ui.List2;
    if (paths.ListCount() == 0)
        return;
    // Where index 0 is already current, the click handling is called directly; otherwise it is
    // left to the Click signal that follows the change of index.
    if (paths.ListIndex() == 0)
        List2_Click(form);
    else
        paths.SetListIndex(0);
}

void CmdAddTo_Click(Form1& form)
{
    ListBox& paths = *form.ui.List2;
    // The limit is checked again because the button is updated on mouse release, which a selection
    // made with the keyboard does not pass through. A refusal here keeps the selection.
    if (paths.ListCount() == 0 || paths.SelCount() > MaxGroupSize(form)) {
        AppDialogs().Beep();
        return;
    }
    QStringList chosen;
    for (int i = 0; i < paths.ListCount(); ++i) {
        if (paths.Selected(i)) {
            chosen.append(paths.List(i));
            // Each path is deselected as it is taken, so a lone path that ends in the beep below
            // is deselected too.
            paths.SetSelected(i, false);
        }
    }
    // A group needs two paths to merge; with a limit of 3 this leaves groups of two or three.
    if (chosen.size() >= 2) {
        form.ui.List1->AddItem(MergeGroupText(chosen));
        ShowMergeCount(form);
    } else {
        AppDialogs().Beep();
    }
    // Runs after the beep as well, as the deselection above has made the state of CmdUnselect out
    // of date.
    MakeFirstPathCurrent(form);
}

void CmdUnselect_Click(Form1& form)
{
    ListBox& paths = *form.ui.List2;
    // Stops as soon as nothing is selected any more, without walking the rest of a long list.
    for (int i = 0; i < paths.ListCount() && paths.SelCount() > 0; ++i)
        paths.SetSelected(i, false);
    form.ui.CmdUnselect->setEnabled(paths.SelCount() > 0);
}

void CmdAddSub_Click(Form1& form)
{
    OpenFileRequest request;
    request.title = QStringLiteral("添加字幕文件");
    request.filter = QStringLiteral("字幕文件|*.srt;*.ssa");
    request.multipleSelection = true;
    const QString answer = AppDialogs().OpenFiles(request);
    if (answer.isEmpty())
        return;
    const QStringList pieces = SplitDialogAnswer(answer);
    // A folder and one name mean a single file. The answer itself is then the full path, so it is
    // added unsplit and without the closing message.
    if (pieces.size() == 2) {
        form.ui.List3->AddItem(answer);
        return;
    }
    AppendChosenFiles(*form.ui.List3, pieces);
    AppDialogs().Message(QStringLiteral("字幕文件添加完毕！"), MessageIcon::Information,
                         MessageButtons::Ok);
}

void CmdAddLogos_Click(Form1& form)
{
    AddPictures(WatermarkPictures(form));
}

void CmdAddBacks_Click(Form1& form)
{
    AddPictures(BackgroundPictures(form));
}

void LSYPic_DblClick(Form1& form)
{
    PickPictureInto(*form.ui.LSYPic, QStringLiteral("指定表情图文件(表情图应偏大且清晰，会自动缩放的)"),
                    kPngFilter);
}

void LBack_DblClick(Form1& form)
{
    PickPictureInto(*form.ui.LBack, QStringLiteral("指定背景图文件(背景图应偏大且清晰，会自动缩放的)"),
                    kPictureFilter);
}

// Sets the intro clip once its length is checked. Unlike the picture pickers, a cancelled dialog
// returns without a beep.
void LHeadV_DblClick(Form1& form)
{
    OpenFileRequest request;
    request.title = QStringLiteral("指定片头视频");
    request.filter = QStringLiteral("常用视频|") + form.state.VideoFilterPatterns;
    const QString answer = AppDialogs().OpenFiles(request);
    if (!IsExistingFile(answer))
        return;
    const std::optional<double> duration = GetMediaDuration(answer);
    // An unreadable duration is refused like one that is too long, and testing it first keeps the
    // dereference valid. 120.0 passes, 120.5 does not.
    if (!duration || *duration > kLongestIntroSeconds) {
        AppDialogs().Message(QStringLiteral("片头时长超过120秒限制！请更换！"), MessageIcon::Critical,
                             MessageButtons::Ok);
        // The refused clip leaves the earlier one in place. The intro option is unticked only if
        // the label names no existing file, so that it does not stay on without a clip.
        if (!IsExistingFile(form.ui.LHeadV->Caption()))
            form.ui.ChHead->SetValue(kUnticked);
        return;
    }
    form.ui.LHeadV->SetCaption(answer);
}

// Call once per form: a second call would connect every lambda again, and one double click on
// List1 would then remove two groups. With the form as context object, Qt drops the connections
// when it is destroyed, so the captured reference does not outlive it.
void AttachLists(Form1& form)
{
    Form1Controls& ui = form.ui;
    QObject::connect(ui.List2, &ListBox::Click, &form, [&form] { List2_Click(form); });
    QObject::connect(ui.List2, &ListBox::KeyUp, &form, [&form](int key) { List2_KeyUp(form, key); });
    QObject::connect(ui.List2, &ListBox::MouseUp, &form,
       [&form](Qt::MouseButton button) { List2_MouseUp(form, button); });
    QObject::connect(ui.List1, &ListBox::DblClick, &form, [&form] { List1_DblClick(form); });
    QObject::connect(ui.List1, &ListBox::MouseUp, &form,
       [&form](Qt::MouseButton button) { List1_MouseUp(form, button); });
    QObject::connect(ui.List3, &ListBox::DblClick, &form, [&form] { List3_DblClick(form); });
    QObject::connect(ui.List3, &ListBox::MouseUp, &form,
       [&form](Qt::MouseButton button) { List3_MouseUp(form, button); });
    QObject::connect(ui.List4, &ListBox::DblClick, &form, [&form] { PreviewPicture(form, *form.ui.List4); });
    QObject::connect(ui.List4, &ListBox::MouseUp, &form, [&form](Qt::MouseButton button) {
        PictureList_MouseUp(WatermarkPictures(form), button);
    });
    QObject::connect(ui.List5, &ListBox::DblClick, &form, [&form] { PreviewPicture(form, *form.ui.List5); });
    QObject::connect(ui.List5, &ListBox::MouseUp, &form, [&form](Qt::MouseButton button) {
        PictureList_MouseUp(BackgroundPictures(form), button);
    });

    OnClick(form, ui.CmdAddTo, CmdAddTo_Click);
    OnClick(form, ui.CmdUnselect, CmdUnselect_Click);
    OnClick(form, ui.CmdAddSub, CmdAddSub_Click);
    OnClick(form, ui.CmdAddLogos, CmdAddLogos_Click);
    OnClick(form, ui.CmdAddBacks, CmdAddBacks_Click);

    const auto onDblClick = [&form](Label* label, void (*handler)(Form1&)) {
        // The handler pointer is captured by value because the parameter is gone by the time the
        // label is double-clicked.
        QObject::connect(label, &Label::DblClick, &form, [&form, handler] { handler(form); });
    };
    onDblClick(ui.LHeadV, LHeadV_DblClick);
    onDblClick(ui.LSYPic, LSYPic_DblClick);
    onDblClick(ui.LBack, LBack_DblClick);
    // The counterpart of PreviewPicture, which shows the box over the grid.
    QObject::connect(ui.Label19, &Label::Click, &form, [&form] { form.ui.Pre->hide(); });
}

} // namespace vantrel
