#include "window/file_collection.h"
#include "window/grid_columns.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "runs/grid_cells.h"
#include "window/controls/check_state.h"
#include "services/folder_picker.h"
#include "services/folder_scan.h"
#include "services/source_file_row.h"
#include "services/wheel_scroll.h"
#include "window/collection_drawing.h"
#include "window/form1.h"
#include "window/lists.h"

#include <QFileInfo>

#include <optional>

namespace vantrel {

namespace {

const QString kAddingStatus = QStringLiteral("状态：文件添加中...");
const QString kCollectedStatus = QStringLiteral("状态：文件添加完毕！");

void SetStatus(Form1& form, const QString& text)
{
    form.ui.Stb->SetPanelText(kStatusPanel, text);
}

void ShowFileCount(Form1& form)
{
    form.ui.Stb->SetPanelText(kFileCountPanel,
                              QStringLiteral("文件数：") + WholeText(form.ui.MSF->Rows() - 1));
}

// The files a collection could not take because their names are not UTF-8: the status bar says
// so at once and again when the collection ends, so that no file is left out silently.
class RefusedFiles {
public:
    void Refuse(Form1& form, const QString& shownPath)
    {
        ++count_;
        last_ = shownPath;
        SetStatus(form, QStringLiteral("状态：文件名不是UTF-8编码，无法添加：") + shownPath);
    }

    QString ClosingText() const
    {
        if (count_ == 0)
            return kCollectedStatus;
        return kCollectedStatus + WholeText(count_) + QStringLiteral("个文件因文件名不是UTF-8编码未添加，如：")
               + last_;
    }

private:
    int count_ = 0;
    QString last_;
};

// A chosen file's name that was not UTF-8 reaches us with U+FFFD in place of its bad bytes, a
// path that names no file.
bool NameLostInDecoding(const QString& path)
{
    return path.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path);
}

// The controls that change with every collected file, whose drawing a collection paces.
CollectionDrawing PacedDrawing(Form1& form)
{
    return CollectionDrawing{form.ui.MSF, form.ui.List2, form.ui.Stb, form.ui.Pb};
}

// The newest row becomes current and selected, scrolled ten rows below the top when it can be.
void ShowNewestRow(FlexGrid& grid)
{
    grid.SetRow(grid.Rows() - 1);
    grid.SetColSel(grid.Cols() - 1);
    grid.SetTopRow(TopRowShowingRowsAbove(grid.Row()));
}

// While files are collected the panels, the command buttons, the grid and the button that
// started the collection are locked; only the stop button can be used.
void SetCollecting(Form1& form, CommandButton& startButton, bool collecting)
{
    form.ui.Frame1->setEnabled(!collecting);
    form.ui.Frame5->setEnabled(!collecting);
    form.ui.MSF->setEnabled(!collecting);
    startButton.setEnabled(!collecting);
    form.ui.CmdStop->setVisible(collecting);
}

// A chosen file's row. A name without an extension has no name-and-type pair from which the
// runs could build its path again, so it is not taken, as the folder scan does not take it.
std::optional<SourceFileRow> ProbedRow(const QString& folder, const QString& fileName,
                                       const QString& path)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    SourceFileRow row;
    row.name = fileName.left(dot);
    row.type = fileName.mid(dot + 1);
    row.folder = folder;
    row.path = path;
    row.facts = ProbeSourceFacts(path);
    return row;
}

void AddChosenFile(Form1& form, const QString& path, RefusedFiles& refused)
{
    if (NameLostInDecoding(path)) {
        refused.Refuse(form, path);
        return;
    }
    const qsizetype slash = path.lastIndexOf(u'/');
    if (const auto row = ProbedRow(path.left(slash), path.mid(slash + 1), path))
        AppendSourceRow(form, *row);
}

void AddChosenFiles(Form1& form, const QStringList& pieces, RefusedFiles& refused)
{
    SetCollecting(form, *form.ui.CmdAdd, true);
    CollectionDrawing drawing = PacedDrawing(form);
    form.state.StopRequested = false;
    const QString& folder = pieces.first();
    const qsizetype files = pieces.size() - 2;
    for (qsizetype i = 1; i <= files; ++i) {
        if (form.state.StopRequested)
            break;
        const QString& fileName = pieces.at(i);
        const QString path = folder + u'/' + fileName;
        if (NameLostInDecoding(path)) {
            refused.Refuse(form, path);
        } else if (const auto row = ProbedRow(folder, fileName, path)) {
            AppendSourceRow(form, *row);
            ShowNewestRow(*form.ui.MSF);
        }
        SetStatus(form, kAddingStatus + WholeText(i) + u'/' + WholeText(files));
        form.ui.Pb->SetValue(static_cast<float>(i * 100.0 / files));
        ShowFileCount(form);
        drawing.Pump();
    }
}

// The folder scan reports into the window through this sink.
class GridScanSink : public FolderScanSink {
public:
    GridScanSink(Form1& form, CollectionDrawing& drawing, RefusedFiles& refused)
        : form_(form), drawing_(drawing), refused_(refused)
    {
    }

    bool StopRequested() override { return form_.state.StopRequested; }

    void AddSourceFile(const SourceFileRow& row) override
    {
        AppendSourceRow(form_, row);
        ShowNewestRow(*form_.ui.MSF);
        SetStatus(form_, kAddingStatus + WholeText(form_.ui.MSF->Rows() - 1));
        ShowFileCount(form_);
        drawing_.Pump();
    }

    void PumpEvents() override { drawing_.Pump(); }

    void RefuseFile(const QString& shownPath) override { refused_.Refuse(form_, shownPath); }

private:
    Form1& form_;
    CollectionDrawing& drawing_;
    RefusedFiles& refused_;
};

enum class Collection { Chosen, Scanned };

// The closing steps of both collections, also after a stop.
void FinishCollection(Form1& form, Collection kind, const RefusedFiles& refused)
{
    const bool chosen = kind == Collection::Chosen;
    Form1Controls& ui = form.ui;
    AppDialogs().Message(chosen ? QStringLiteral("文件添加完毕！") : QStringLiteral("目标文件加载完毕！"),
                         MessageIcon::Information, MessageButtons::Ok);
    if (chosen)
        MakeFirstPathCurrent(form);
    ui.MSF->SetRow(1);
    ui.MSF->SetColSel(ui.MSF->Cols() - 1);
    ui.MSF->SetTopRow(1);
    SetStatus(form, refused.ClosingText());
    if (chosen)
        ui.Pb->SetValue(0);
    ShowFileCount(form);
    SetCollecting(form, chosen ? *ui.CmdAdd : *ui.CmdReadFiles, false);
    form.state.StopRequested = false;
    const bool hasFiles = ui.MSF->Rows() > 1;
    ui.CmdDo->setEnabled(hasFiles);
    if (!chosen)
        MakeFirstPathCurrent(form);
    ui.CmdAddTo->setEnabled(hasFiles);
    ShowCurrentPathBitRate(form);
}

// The pickers open at the root of the program folder's drive, which is "/" here.
QString PickFolder(const Form1& form, const QString& title)
{
    return BrowseForFolder(title, QStringLiteral("/"), form.state.AppDataDir);
}

void PickFolderInto(Form1& form, Label& label, const QString& title)
{
    const QString folder = PickFolder(form, title);
    if (!folder.isEmpty())
        label.SetCaption(folder);
}

void MSF_MouseUp(Form1& form, Qt::MouseButton button)
{
    if (form.ui.MSF->Rows() > 1 && button == Qt::RightButton)
        AskAndClearCollectedFiles(form);
}

} // namespace

QStringList SplitDialogAnswer(const QString& answer)
{
    return (answer + QChar(u'\0')).split(QChar(u'\0'));
}

void AppendSourceRow(Form1& form, const SourceFileRow& row)
{
    FlexGrid& grid = *form.ui.MSF;
    grid.AddItem(row.RowText());
    // A TAB inside a file name would shift the cells of the row text; write each cell whole.
    const QStringList cells = row.Cells();
    for (int column = 0; column < cells.size(); ++column)
        grid.SetTextMatrix(grid.Rows() - 1, column, cells.at(column));
    form.ui.List2->AddItem(row.path);
}

void AskAndClearCollectedFiles(Form1& form)
{
    if (AppDialogs().Message(QStringLiteral("清空已采集的列表？"), MessageIcon::Exclamation,
                             MessageButtons::OkCancel, 2)
        != MessageAnswer::Ok)
        return;
    form.ui.MSF->SetRows(1);
    form.ui.Stb->SetPanelText(kFileCountPanel, QStringLiteral("文件数：0"));
    form.ui.CmdDo->setEnabled(false);
    form.ui.List2->Clear();
    form.ui.CmdAddTo->setEnabled(false);
}

void CmdAdd_Click(Form1& form)
{
    OpenFileRequest request;
    request.title = QStringLiteral(
        "添加视频文件(一次性不宜加载几千个，有可能导出系统溢出，可分批添加或者自动加载模式)");
    request.filter = QStringLiteral("常用视频|") + form.state.VideoFilterPatterns;
    request.multipleSelection = true;
    const QString answer = AppDialogs().OpenFiles(request);
    if (answer.isEmpty())
        return;
    form.state.StopRequested = false;
    SetStatus(form, QStringLiteral("状态：添加文件列表中..."));
    const QStringList pieces = SplitDialogAnswer(answer);
    RefusedFiles refused;
    if (pieces.size() == 2)
        AddChosenFile(form, answer, refused);
    else
        AddChosenFiles(form, pieces, refused);
    FinishCollection(form, Collection::Chosen, refused);
}

void CmdReadFiles_Click(Form1& form)
{
    SetCollecting(form, *form.ui.CmdReadFiles, true);
    form.state.StopRequested = false;
    SetStatus(form, QStringLiteral("状态：加载文件列表中..."));
    RefusedFiles refused;
    {
        CollectionDrawing drawing = PacedDrawing(form);
        GridScanSink sink(form, drawing, refused);
        ScanFolder(form.ui.LInDir->Caption(), IsTicked(form.ui.ChSub->Value()),
                   form.state.VideoFilterPatterns, sink);
    }
    FinishCollection(form, Collection::Scanned, refused);
}

void CmdIn_Click(Form1& form)
{
    const QString folder = PickFolder(form, QStringLiteral("指定输入目录"));
    if (folder.isEmpty())
        return;
    form.ui.LInDir->SetCaption(folder);
    form.ui.CmdReadFiles->setEnabled(true);
}

void CmdOut_Click(Form1& form)
{
    PickFolderInto(form, *form.ui.LOutDir, QStringLiteral("指定输出目录"));
}

void CmdZimu_Click(Form1& form)
{
    PickFolderInto(form, *form.ui.LZimu, QStringLiteral("指定字幕文件的输入目录"));
}

void AttachFileCollection(Form1& form)
{
    Form1Controls& ui = form.ui;
    QObject::connect(ui.CmdIn, &CommandButton::Click, &form, [&form] { CmdIn_Click(form); });
    QObject::connect(ui.CmdOut, &CommandButton::Click, &form, [&form] { CmdOut_Click(form); });
    QObject::connect(ui.CmdZimu, &CommandButton::Click, &form, [&form] { CmdZimu_Click(form); });
    // The wheel moves the grid's current row exactly while the grid has the keyboard focus.
    auto* wheel = new FormWheelProc(&form);
    QObject::connect(ui.MSF, &FlexGrid::GotFocus, wheel,
                     [grid = ui.MSF, wheel] { grid->viewport()->installEventFilter(wheel); });
    QObject::connect(ui.MSF, &FlexGrid::LostFocus, wheel,
                     [grid = ui.MSF, wheel] { grid->viewport()->removeEventFilter(wheel); });
    QObject::connect(ui.CmdAdd, &CommandButton::Click, &form, [&form] { CmdAdd_Click(form); });
    QObject::connect(ui.CmdReadFiles, &CommandButton::Click, &form,
                     [&form] { CmdReadFiles_Click(form); });
    QObject::connect(ui.MSF, &FlexGrid::MouseUp, &form,
                     [&form](Qt::MouseButton button) { MSF_MouseUp(form, button); });
    QObject::connect(ui.MSF, &FlexGrid::Resized, &form, [grid = ui.MSF] { FitGridColumns(*grid); });
}

} // namespace vantrel
