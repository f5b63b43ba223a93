/*
 * Creates the controls of the main window, nests them in panels and gives them their starting
 * state. A short-lived builder fills the pointers in the form's ui: each panel function creates
 * its controls, lays them out and returns the panel for its caller to place. Hidden objects, the
 * status bar, the starting states and the typing limits come after the panels, because they use
 * pointers that the panel functions have set. Once the window exists, ArrangeForm1ForWidth hands a
 * width to the option area, which it looks up among the form's children.
 */
#include "window/form1_layout.h"

#include "window/field_validators.h"
#include "window/form1.h"
#include "window/form1_list_items.h"
#include "window/option_area.h"
#include "window/version_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// The text must end in a zero character, since no length is passed.
QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Returns the pointer it was given with its type unchanged, so a control can be created, named and
// stored in one expression. Without a tool tip text the control's own setting is left alone.
template <typename Control>
Control* Named(Control* control, const char* name, const char16_t* toolTip = nullptr)
{
    control->setObjectName(QLatin1String(name));
    if (toolTip)
        control->setToolTip(Text(toolTip));
    return control;
}

// Builds the controls panel by panel. Each panel is a group box whose layout the functions fill;
// captions without a name of their own are plain labels.
class Form1Builder {
public:
    // Both members are references into the form, so the builder must not outlive it.
    explicit Form1Builder(Form1& form) : form_(form), ui_(form.ui) {}

    void Build();

private:
    QGroupBox* Panel(const char* name, const char16_t* title, QWidget* parent);
    CheckBox* Check(const char* name, const char16_t* caption, int value,
                    const char16_t* toolTip = nullptr);
    // widthChars > 0 makes the box as wide as that many digits; it sets no limit on the text.
    TextBox* Box(const char* name, const char16_t* text, int widthChars = 0,
                 const char16_t* toolTip = nullptr);
    ComboBox* Combo(const char* name, const QStringList& items);
    Label* Caption(const char* name, const char16_t* caption, const char16_t* toolTip = nullptr);
    CommandButton* Button(const char* name, const char16_t* caption);
    UpDown* Spinner(const char* name, int min, int max, int step, TextBox* buddy);
    QLabel* Plain(const char16_t* caption);
    // The returned layout has no parent yet. The caller has to add it to another layout or set it
    // on a widget, which then takes over the row and the widgets in it.
    static QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true);
    static void KeepSteadyWidth(QWidget* widget);
    static void KeepPlaceWhenHidden(QWidget* widget);

    QWidget* BuildFileArea();
    QGroupBox* BuildCommandPanel();
    QWidget* BuildRunBar();
    QGroupBox* BuildOptionPanel();
    QWidget* BuildModeRow();
    QGroupBox* BuildEditPanel();
    QGroupBox* BuildTextPanel();
    QGroupBox* BuildSpeedPanel();
    QGroupBox* BuildMergePanel();
    QGroupBox* BuildExtraPanel();
    QGroupBox* BuildCropPanel();
    QGroupBox* BuildVariantPanel();
    QGroupBox* BuildSeriesPanel();
    QGroupBox* BuildSubtitlePanel();
    void BuildHiddenObjects(QWidget* central);
    void BuildStatusBar();
    void SetDesignStates();
    void SetFieldLengths();

    Form1& form_;
    Form1Controls& ui_;
    // Set by BuildOptionPanel and read by Build afterwards; null until then.
    QBoxLayout* optionColumns_ = nullptr;
};

QGroupBox* Form1Builder::Panel(const char* name, const char16_t* title, QWidget* parent)
{
    return Named(new QGroupBox(Text(title), parent), name);
}

CheckBox* Form1Builder::Check(const char* name, const char16_t* caption, int value,
                              const char16_t* toolTip)
{
    auto* box = Named(new CheckBox(Text(caption)), name, toolTip);
    box->SetValue(value);
    return box;
}

TextBox* Form1Builder::Box(const char* name, const char16_t* text, int widthChars,
                           const char16_t* toolTip)
{
    auto* box = Named(new TextBox(Text(text)), name, toolTip);
    // Two spare digits and 8 pixels are added to the requested width: with widthChars 3 and digits
    // 7 pixels wide the box gets 5 * 7 + 8 = 43 pixels. With 0 the box keeps its natural width and
    // stretches with its layout.
    if (widthChars > 0)
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(u'0') * (widthChars + 2) + 8);
    return box;
}

void Form1Builder::SetFieldLengths()
{
    // Reads the box pointers out of ui_, so it has to run after the panels that create those
    // boxes.
    for (const auto& [box, length] : FieldLengths(ui_))
        box->SetTypingLimit(length);
}

ComboBox* Form1Builder::Combo(const char* name, const QStringList& items)
{
    // Created without a parent. A combo box that goes into a layout gets one from there; one that
    // stays outside the layouts must be given a parent by the caller.
    auto* combo = Named(new ComboBox(), name);
    combo->AddItems(items);
    // Every item shows whole: the box is as wide as its longest item.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

Label* Form1Builder::Caption(const char* name, const char16_t* caption, const char16_t* toolTip)
{
    return Named(new Label(Text(caption)), name, toolTip);
}

CommandButton* Form1Builder::Button(const char* name, const char16_t* caption)
{
    return Named(new CommandButton(Text(caption)), name);
}

// Takes only a text box as buddy; a spinner that drives a label has to be put together by hand, as
// UpDown1 is.
UpDown* Form1Builder::Spinner(const char* name, int min, int max, int step, TextBox* buddy)
{
    auto* spinner = Named(new UpDown(min, max, step), name);
    spinner->SetBuddy(buddy);
    return spinner;
}

QLabel* Form1Builder::Plain(const char16_t* caption)
{
    return new QLabel(Text(caption));
}

// Fixes the widget's width at what it needs now, with every control it holds shown: showing or
// hiding a control inside later changes neither its width nor its neighbours'.
void Form1Builder::KeepSteadyWidth(QWidget* widget)
{
    // A layout leaves hidden widgets out of its minimum size, so this must run before
    // SetDesignStates hides anything.
    widget->setFixedWidth(widget->minimumSizeHint().width());
}

// The control keeps its place in its row while hidden.
void Form1Builder::KeepPlaceWhenHidden(QWidget* widget)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget to take
    // effect.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QHBoxLayout* Form1Builder::Row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    // The stretch takes up the spare width and keeps the widgets together at the left. Callers
    // turn it off where one of the widgets is to grow instead, because the stretch would compete
    // with it for the space.
    if (stretchAtEnd)
        row->addStretch(1);
    return row;
}

// The order matters throughout. The file area comes before the option area, which needs the grid,
// and the steps at the end use controls from both.
void Form1Builder::Build()
{
    auto* central = new QWidget(&form_);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(6);

    auto* left = new QWidget();
    auto* leftRows = new QVBoxLayout(left);
    leftRows->setContentsMargins(0, 0, 0, 0);
    leftRows->addWidget(BuildFileArea(), 1);
    leftRows->addWidget(BuildCommandPanel());
    leftRows->addWidget(BuildRunBar());
    // The option panel keeps the width its widest mode needs and the file area takes the rest,
    // so a mode switch or an option that shows or hides a control moves nothing else.
    const QMargins margins = layout->contentsMargins();
    // Kept as a statement of its own: the call also sets optionColumns_, which the next statement
    // passes on. As an argument there it could be evaluated after optionColumns_ had been read.
    QGroupBox* panel = BuildOptionPanel();
    // The last argument is the width of the window that belongs to neither side: margins of 4 and
    // 4 plus a spacing of 6 make 14 pixels. It is read back from the layout so that it follows a
    // change of the margins above.
    auto* options = new OptionArea(panel, optionColumns_, form_, *ui_.MSF,
                                   margins.left() + margins.right() + layout->spacing());
    layout->addWidget(left, 1);
    layout->addWidget(options, 0);
    form_.setCentralWidget(central);

    // Needs the option panel to be built, since TRateA becomes a child of Frame16.
    BuildHiddenObjects(central);
    BuildStatusBar();
    // Touches controls from the panels and from BuildHiddenObjects, so it must follow both; an
    // earlier call would go through null pointers.
    SetDesignStates();
    SetFieldLengths();
    form_.resize(kForm1DesignSize);
}

// Three widgets share one grid cell, and their visibility decides which is seen. They are created
// in stacking order, so the preview box lies on top when it is shown. At the start only the grid
// is visible.
QWidget* Form1Builder::BuildFileArea()
{
    auto* area = new QWidget();
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);

    // The eight columns must be matched by the lists from GridTitles and GridColumnTwips, which
    // SetDesignStates reads by column number.
    ui_.MSF = Named(new FlexGrid(8, area), "MSF");
    stack->addWidget(ui_.MSF, 0, 0);

    // The path list takes the grid's place in merge mode; the preview box covers both.
    ui_.List2 = Named(new ListBox(area), "List2",
                      u"右键清空列表；可任意多选；选中后Ctrl键添加到选中列表中。");
    ui_.List2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    stack->addWidget(ui_.List2, 0, 0);

    ui_.Pre = Named(new PictureBox(area), "Pre");
    // A child of the preview box and outside any layout: it appears and disappears with the box,
    // is placed by move() and takes its size from its text.
    ui_.Label19 = Named(new Label(Text(u"隐藏"), ui_.Pre), "Label19");
    // Readable on any picture: dark text on a light field of its own.
    ui_.Label19->SetBackColor(QColor(255, 255, 255));
    // palette() returns a copy too, so it is changed here and then set back.
    QPalette label = ui_.Label19->palette();
    label.setColor(QPalette::WindowText, Qt::black);
    ui_.Label19->setPalette(label);
    ui_.Label19->setFrameShape(QFrame::Box);
    ui_.Label19->setMargin(2);
    ui_.Label19->SetAutoSize(true);
    ui_.Label19->setCursor(Qt::PointingHandCursor);
    ui_.Label19->move(4, 4);
    stack->addWidget(ui_.Pre, 0, 0);
    return area;
}

// The controls are created without a parent and become children of Frame5 when its grid layout
// takes them. Disabling Frame5, as a file collection does, therefore locks all of them at once.
QGroupBox* Form1Builder::BuildCommandPanel()
{
    ui_.Frame5 = Panel("Frame5", u"", nullptr);
    ui_.CmdAdd = Button("CmdAdd", u"添加文件(&A)...");
    ui_.CmdIn = Button("CmdIn", u"输入目录(&I)...");
    ui_.ChSub = Check("ChSub", u"含子文件夹", 0);
    ui_.CmdReadFiles = Button("CmdReadFiles", u"自动加载(R)...");
    ui_.CmdOut = Button("CmdOut", u"输出目录(&O)...");
    ui_.CmdUpdate = Button("CmdUpdate", u"更新(&U)");
    ui_.CmdDo = Button("CmdDo", u"执行(&P)");
    ui_.CmdDo->setMinimumHeight(34);
    ui_.LInDir = Caption("LInDir", u"输入目录(未指定)");
    ui_.LOutDir = Caption("LOutDir", u"");

    auto* grid = new QGridLayout(ui_.Frame5);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    grid->addWidget(ui_.CmdAdd, 0, 0);
    grid->addWidget(ui_.CmdIn, 0, 1);
    grid->addWidget(ui_.CmdReadFiles, 0, 2);
    grid->addWidget(ui_.ChSub, 0, 3);
    // Column 0 stays empty here, so the caption of the input folder starts below CmdIn, the button
    // that chooses it, and spans the three columns that are left.
    grid->addWidget(ui_.LInDir, 1, 1, 1, 3);
    grid->addWidget(ui_.CmdOut, 2, 0);
    grid->addWidget(ui_.LOutDir, 2, 1, 1, 3);
    grid->addWidget(ui_.CmdUpdate, 3, 0);
    grid->addWidget(ui_.CmdDo, 3, 1, 1, 3);
    return ui_.Frame5;
}

QWidget* Form1Builder::BuildRunBar()
{
    auto* bar = new QWidget();
    ui_.CmdStop = Button("CmdStop", u"终止(&S)");
    // Shown only while a run runs; the controls beside it stay where they are.
    KeepPlaceWhenHidden(ui_.CmdStop);
    ui_.ChClip = Check("ChClip", u"独占模式", 0,
                       u"启用独占模式，则视频编辑逐帧处理模式下无法使用系统剪贴板，挂机场合适合启用");
    ui_.Pb = Named(new ProgressBar(), "Pb");
    ui_.LTime = Caption("LTime", u"已耗时：00:00:00");
    // Room for the longest caption the clock writes; an elastic width would let the bar squeeze it out.
    ui_.LTime->setFixedWidth(ui_.LTime->fontMetrics().horizontalAdvance(Text(u"已耗时：9天00:00:00")) + 4);
    ui_.LTime->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // No stretch at the end, because the progress bar is the part that takes the spare width.
    auto* row = Row({ui_.CmdStop, ui_.ChClip, ui_.Pb, ui_.LTime}, false);
    row->setContentsMargins(0, 0, 0, 0);
    // Has to follow the creation of the row: a stretch factor can only be set for a widget that
    // the layout already holds.
    row->setStretchFactor(ui_.Pb, 1);
    bar->setLayout(row);
    return bar;
}

// Calls the functions of the nested panels while it lays them out, so their controls exist in ui_
// when it returns. The order of the calls is also the order of the panels from top to bottom.
QGroupBox* Form1Builder::BuildOptionPanel()
{
    ui_.Frame1 = Panel("Frame1", u"功能设置：", nullptr);
    auto* layout = new QVBoxLayout(ui_.Frame1);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addWidget(BuildModeRow());

    // Two columns: the edit options, and the merge settings with the panels of the other modes
    // below them; the subtitle list, whose title is long, spans both below the columns. Each
    // panel has one place, so one that appears moves none that were there. On a narrow window
    // the second column stands below the first (OptionArea).
    auto* first = new QWidget();
    auto* firstRows = new QVBoxLayout(first);
    firstRows->setContentsMargins(0, 0, 0, 0);
    firstRows->addWidget(BuildEditPanel());
    firstRows->addStretch(1);
    auto* second = new QWidget();
    auto* secondRows = new QVBoxLayout(second);
    secondRows->setContentsMargins(0, 0, 0, 0);
    secondRows->addWidget(BuildMergePanel());
    secondRows->addWidget(BuildExtraPanel());
    secondRows->addWidget(BuildSeriesPanel());
    secondRows->addStretch(1);
    // Only the first column is fixed. The second gets the stretch factor 1 below and takes up
    // whatever width the panel has left.
    KeepSteadyWidth(first);
    // Kept in a member because Build passes this layout to the OptionArea, which rearranges the
    // two columns.
    optionColumns_ = new QBoxLayout(QBoxLayout::LeftToRight);
    optionColumns_->addWidget(first, 0);
    optionColumns_->addWidget(second, 1);
    layout->addLayout(optionColumns_);
    layout->addWidget(BuildSubtitlePanel());
    layout->addStretch(1);
    return ui_.Frame1;
}

QWidget* Form1Builder::BuildModeRow()
{
    // The four mode buttons share a parent of their own, so they exclude only each other.
    auto* modes = new QWidget();
    ui_.OptEdit = Named(new OptionButton(Text(u"视频编辑")), "OptEdit");
    ui_.OptZimu = Named(new OptionButton(Text(u"加字幕")), "OptZimu");
    ui_.OptGen = Named(new OptionButton(Text(u"视频随机系列生成")), "OptGen");
    ui_.OptMerger = Named(new OptionButton(Text(u"视频合并")), "OptMerger");
    // Must agree with SetDesignStates, which hides or disables the panels of the other modes.
    ui_.OptEdit->setChecked(true);
    auto* modeRow = Row({ui_.OptEdit, ui_.OptZimu, ui_.OptGen, ui_.OptMerger}, false);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modes->setLayout(modeRow);

    ui_.ChFrames = Check("ChFrames", u"逐帧处理", 0);
    ui_.ChBackup = Check("ChBackup", u"备用处理", 0,
                         u"如果本机正常处理模式下速度很慢，可启用备用处理模式，会加快些；或者重启电脑，处理速度会恢复正常。");
    ui_.ChNoComp = Check("ChNoComp", u"快速模式", 0);
    ui_.ChBat = Check("ChBat", u"批量", 0);
    ui_.ChComp = Check("ChComp", u"压缩", 0);
    ui_.TComp = Box("TComp", u"16", 2,
                    u"0-50；值越大，压缩率越大，视频画面品质越差，所得视频文件大小越小");
    // The bounds 0 and 50 repeat the range named in the tool tip of TComp, so change them
    // together.
    ui_.UpDown2 = Spinner("UpDown2", 0, 50, 1, ui_.TComp);
    ui_.ChSHOp = Check("ChSHOp", u"显示/隐藏编辑附加选项", 0);

    auto* row = new QWidget();
    auto* rows = new QVBoxLayout(row);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    // The mode buttons enter the row as one widget. Adding them one by one would give them the
    // row's parent and undo their separate grouping.
    auto* first = Row({modes, ui_.ChSHOp});
    auto* second = Row({ui_.ChFrames, ui_.ChBackup, ui_.ChNoComp, ui_.ChBat, ui_.ChComp, ui_.TComp,
                        ui_.UpDown2});
    rows->addLayout(first);
    rows->addLayout(second);
    return row;
}

// Creates the controls first and then lays them out row by row. The text and speed panels are
// built in the middle of the layout part, at the place where they appear, so Frame3 and Frame16 do
// not exist before that.
QGroupBox* Form1Builder::BuildEditPanel()
{
    ui_.Frame2 = Panel("Frame2", u"视频编辑选项：", nullptr);
    ui_.ChCutTime = Check("ChCutTime", u"视频时间轴裁剪", 0);
    // The width of three digits goes with the typing limit of 3 that FieldLengths sets for this
    // box and for TEnd.
    ui_.THead = Box("THead", u"1", 3);
    ui_.LHead = Caption("LHead", u"秒");
    ui_.TEnd = Box("TEnd", u"1", 3);
    ui_.LEnd = Caption("LEnd", u"秒");
    ui_.ChPercent = Check("ChPercent", u"%", 0, u"按百分比裁剪");
    ui_.ChPrecise = Check("ChPrecise", u"高精度", 0);
    ui_.ChRotate = Check("ChRotate", u"视频旋转/翻转", 0);
    ui_.CmbRotate = Combo("CmbRotate", RotationItems());
    ui_.ChAddBack = Check("ChAddBack", u"给视频添加背景图", 0);
    ui_.LBack = Caption("LBack", kBackPlaceholder);
    ui_.ChBlur = Check("ChBlur", u"背景虚化", 0);
    ui_.ChBlank = Check("ChBlank", u"背景图空白区20像素以内", 0);
    ui_.TBlank = Box("TBlank", u"20", 3, u"5-500像素");
    ui_.UpDown5 = Spinner("UpDown5", 5, 500, 1, ui_.TBlank);
    // 20 * 15 = 300 is the marker's length for the starting text "20" of TBlank, at 15 units per
    // pixel. The handler that redraws the marker is attached only after the controls are built, so
    // it does not see that first text; change both values together.
    ui_.Line1 = Named(new Line(0, 20 * 15), "Line1");
    ui_.CmbPads = Combo("CmbPads", PaddingItems());
    ui_.ChAddTokens = Check("ChAddTokens", u"给视频添加表情图", 0);
    ui_.LSYPic = Caption("LSYPic", kWatermarkPicturePlaceholder);
    ui_.ChZoom = Check("ChZoom", u"表情图自动缩放为视频画面面积的10%-30%", 0);
    ui_.CmbSYPic = Combo("CmbSYPic", WatermarkPositionItems());
    ui_.ChAddTxt = Check("ChAddTxt", u"给视频添加的文字水印(字体微软雅黑，字号自动调整)", 0);
    ui_.ChSpeed = Check("ChSpeed", u"变速", 0);

    // The unit captions are rewritten while the window is in use, for instance by
    // NormalizeCutHeadTail, so the labels have to follow the width of their text.
    for (Label* unit : {ui_.LHead, ui_.LEnd})
        unit->SetAutoSize(true);
    // These labels are also click targets; the frame and the hand cursor are what shows it.
    for (Label* path : {ui_.LBack, ui_.LSYPic}) {
        path->setFrameShape(QFrame::StyledPanel);
        path->setCursor(Qt::PointingHandCursor);
    }

    auto* layout = new QVBoxLayout(ui_.Frame2);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(2);
    layout->addLayout(Row({ui_.ChCutTime, ui_.ChPercent, ui_.ChPrecise}));
    layout->addLayout(Row({Plain(u"      裁掉首部："), ui_.THead, ui_.LHead, Plain(u"裁掉尾部："),
                           ui_.TEnd, ui_.LEnd}));
    layout->addLayout(Row({ui_.ChRotate, ui_.CmbRotate}));
    // The label takes the rest of the row, so that a path has as much room as the panel allows.
    auto* back = Row({ui_.ChAddBack, ui_.LBack}, false);
    back->setStretchFactor(ui_.LBack, 1);
    layout->addLayout(back);
    layout->addLayout(Row({ui_.ChBlur, ui_.ChBlank, ui_.TBlank, ui_.UpDown5, ui_.Line1}));
    layout->addLayout(Row({Plain(u"      "), ui_.CmbPads}));
    auto* tokens = Row({ui_.ChAddTokens, ui_.LSYPic}, false);
    tokens->setStretchFactor(ui_.LSYPic, 1);
    layout->addLayout(tokens);
    layout->addLayout(Row({ui_.ChZoom, ui_.CmbSYPic}));
    layout->addWidget(ui_.ChAddTxt);
    layout->addWidget(BuildTextPanel());
    auto* speed = Row({ui_.ChSpeed, BuildSpeedPanel()}, false);
    layout->addLayout(speed);
    return ui_.Frame2;
}

// Besides the visible controls this creates three combo boxes that only hold data. They belong to
// Frame3 but are in no layout, so they take no room in the panel.
QGroupBox* Form1Builder::BuildTextPanel()
{
    ui_.Frame3 = Panel("Frame3", u"", nullptr);
    ui_.TSY = Box("TSY", u"在此指定水印文字，30字以内");
    ui_.CmbPosSY = Combo("CmbPosSY", WatermarkPositionItems());
    ui_.CmbFont = Combo("CmbFont", {});
    // The font list is filled at start-up with names of any length: the box keeps its width.
    ui_.CmbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui_.CmbFont->setMinimumContentsLength(10);
    ui_.CmbFontFile = Combo("CmbFontFile", {});
    // Set by hand because no layout will do it. Without a parent the box would not be destroyed
    // with the window, and showing it would open a window of its own.
    ui_.CmbFontFile->setParent(ui_.Frame3);
    ui_.ChB = Check("ChB", u"B", 0, u"字体加粗");
    ui_.CmbFontColor = Combo("CmbFontColor", FontColourItems());
    ui_.CmbFontColor->setMinimumContentsLength(3);
    ui_.CmbColor = Combo("CmbColor", {});
    ui_.CmbColorName = Combo("CmbColorName", {});
    ui_.CmbColorName->setParent(ui_.Frame3);
    ui_.CmbColorValue = Combo("CmbColorValue", {});
    ui_.CmbColorValue->setParent(ui_.Frame3);
    // Each colour is added to the three lists in the same pass, so one index stands for the same
    // colour in all of them. Sorting one list or adding to it alone would break that match.
    for (const TextColourEntry& colour : TextColourEntries()) {
        ui_.CmbColor->AddItem(colour.caption);
        ui_.CmbColorName->AddItem(colour.name);
        ui_.CmbColorValue->AddItem(colour.components);
    }
    ui_.LTxtColor = Caption("LTxtColor", u"");
    // The caption is empty and gives the label no useful size, so the swatch needs a fixed one.
    ui_.LTxtColor->setFixedSize(22, 22);
    ui_.LTxtColor->setFrameShape(QFrame::Box);
    ui_.ChHigh = Check("ChHigh", u"高清文字", 0, u"启用则文字水印高清，但处理速度超级慢");
    // Frame mode hides the colour list and series mode the sharp-text box: their places stay.
    KeepPlaceWhenHidden(ui_.CmbColor);
    KeepPlaceWhenHidden(ui_.ChHigh);

    auto* layout = new QVBoxLayout(ui_.Frame3);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    auto* text = Row({ui_.TSY, ui_.CmbPosSY}, false);
    text->setStretchFactor(ui_.TSY, 1);
    layout->addLayout(text);
    layout->addLayout(Row({ui_.CmbFont, ui_.ChB, ui_.ChHigh}));
    layout->addLayout(Row({ui_.CmbFontColor, ui_.CmbColor, ui_.LTxtColor}));
    return ui_.Frame3;
}

QGroupBox* Form1Builder::BuildSpeedPanel()
{
    ui_.Frame16 = Panel("Frame16", u"", nullptr);
    ui_.TRateV = Box("TRateV", u"0", 4,
                     u"-200-+400；负值表示减速，正值表示加速；-200表示减速2倍，400表示加速4倍。");
    // The bounds are those of kTRateVRange, so a value inside the spinner's range also passes the
    // check made when TRateV is validated. The box is 4 characters wide because "-200" is the
    // longest such value.
    ui_.UpDown6 = Spinner("UpDown6", -200, 400, 10, ui_.TRateV);
    ui_.CmdPreRate = Button("CmdPreRate", u"预览...");
    auto* row = Row({Plain(u"变速值："), ui_.TRateV, ui_.UpDown6, ui_.CmdPreRate});
    row->setContentsMargins(6, 2, 6, 2);
    // Setting the layout makes the controls of the row children of Frame16, so they are enabled
    // and disabled with it.
    ui_.Frame16->setLayout(row);
    return ui_.Frame16;
}

QGroupBox* Form1Builder::BuildMergePanel()
{
    ui_.Frame4 = Panel("Frame4", u"合并设置：", nullptr);
    ui_.List1 = Named(new ListBox(), "List1", u"右键清空列表；双击删除当前行");
    // Room for four lines of text and 12 extra pixels: a font 16 pixels high gives 16 * 4 + 12 =
    // 76. The height is fixed, so a long list scrolls and does not push the rows below it down.
    ui_.List1->setFixedHeight(ui_.List1->fontMetrics().height() * 4 + 12);
    ui_.CmdAddTo = Button("CmdAddTo", u"新增选定项入列表");
    ui_.CmdUnselect = Button("CmdUnselect", u"取消主视频列表的选定");
    ui_.LMax = Caption("LMax", u"3", u"2-30个文件");
    // Built without Spinner() because its buddy LMax is a label. The bounds 2 and 30 match the
    // tool tip of LMax.
    ui_.UpDown1 = Named(new UpDown(2, 30, 1), "UpDown1");
    ui_.UpDown1->SetBuddy(ui_.LMax);
    ui_.LMerg = Caption("LMerg", u"0");
    ui_.ChFast = Check("ChFast", u"快速合并", 0);
    ui_.TBit = Box("TBit", u"1580", 0, u"200-20000");
    ui_.TBit->setFixedWidth(ui_.TBit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 8);
    ui_.CmbName = Combo("CmbName", NamingItems());
    ui_.ChResize = Check("ChResize", u"重设视频尺寸", 0);
    ui_.CmbSize = Combo("CmbSize", {});
    ui_.CmbSize->MakeEditable();
    ui_.CmbSize->AddItems(SizeItems());
    // Set after the list is filled, so the starting size does not depend on which item the filling
    // makes current. TW and TH below start with the same 1280 and 720; keep the three in step.
    ui_.CmbSize->SetText(QStringLiteral("1280x720"));
    ui_.TW = Box("TW", u"1280", 4);
    ui_.TH = Box("TH", u"720", 4);

    // The list takes the panel's whole width, so a group shows as much of its paths as fits.
    auto* layout = new QVBoxLayout(ui_.Frame4);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(2);
    layout->addLayout(Row({Plain(u"待合并列表："), ui_.CmdAddTo, ui_.CmdUnselect}));
    layout->addWidget(ui_.List1);
    for (Label* count : {ui_.LMax, ui_.LMerg})
        count->SetAutoSize(true);
    layout->addLayout(Row({Plain(u"每组文件数："), ui_.LMax, ui_.UpDown1, Plain(u"已加入组数："),
                           ui_.LMerg}));
    layout->addLayout(Row({ui_.ChFast, Plain(u"码率："), ui_.TBit, ui_.CmbName}));
    layout->addLayout(Row({ui_.ChResize, ui_.CmbSize, ui_.TW, Plain(u"x"), ui_.TH}));
    return ui_.Frame4;
}

// Uses a grid of two equal-ranking columns. The rows at the top span both, while below them the
// picture list and the background list each keep their title, list and button in one column.
QGroupBox* Form1Builder::BuildExtraPanel()
{
    ui_.Frame8 = Panel("Frame8", u"视频编辑附加设置：", nullptr);
    ui_.ChSerial = Check("ChSerial", u"随机系列生成模式", 0);
    ui_.ChHead = Check("ChHead", u"添加片头视频", 0);
    ui_.LHeadV = Caption("LHeadV", kIntroPlaceholder);
    ui_.LHeadV->setFrameShape(QFrame::StyledPanel);
    ui_.LHeadV->setCursor(Qt::PointingHandCursor);
    ui_.ChSizeCut = Check("ChSizeCut", u"画面裁剪", 0);
    ui_.List4 = Named(new ListBox(), "List4", u"右键清空列表；双击预览；中键删除当前选中");
    ui_.List5 = Named(new ListBox(), "List5", u"右键清空列表；双击预览；中键删除当前选中");
    ui_.CmdAddLogos = Button("CmdAddLogos", u"添加表情图");
    ui_.CmdAddBacks = Button("CmdAddBacks", u"添加背景图");
    // A lower limit only: the lists may grow with the panel but cannot be squeezed to nothing when
    // the window is low.
    for (ListBox* list : {ui_.List4, ui_.List5})
        list->setMinimumHeight(48);

    auto* layout = new QGridLayout(ui_.Frame8);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setVerticalSpacing(2);
    // The variant panel stands in the same row as the tick box it belongs to, which is why
    // BuildVariantPanel removes its margins and makes the frame flat.
    layout->addLayout(Row({ui_.ChSerial, BuildVariantPanel()}), 0, 0, 1, 2);
    auto* head = Row({ui_.ChHead, ui_.LHeadV}, false);
    head->setStretchFactor(ui_.LHeadV, 1);
    layout->addLayout(head, 1, 0, 1, 2);
    layout->addWidget(ui_.ChSizeCut, 2, 0, 1, 2);
    layout->addWidget(BuildCropPanel(), 3, 0, 1, 2);
    layout->addWidget(Plain(u"表情图文件列表："), 4, 0);
    layout->addWidget(Plain(u"背景图文件列表："), 4, 1);
    layout->addWidget(ui_.List4, 5, 0);
    layout->addWidget(ui_.List5, 5, 1);
    layout->addLayout(Row({ui_.CmdAddLogos}), 6, 0);
    layout->addLayout(Row({ui_.CmdAddBacks}), 6, 1);
    return ui_.Frame8;
}

QGroupBox* Form1Builder::BuildCropPanel()
{
    ui_.Frame9 = Panel("Frame9", u"", nullptr);
    // Becomes the parent of both option buttons through its layout. Buttons with one parent
    // exclude each other, so choosing pixels clears percent and the reverse, without touching the
    // mode buttons.
    auto* units = new QWidget(ui_.Frame9);
    ui_.OptCutPexil = Named(new OptionButton(Text(u"每边随机裁剪指定像素")), "OptCutPexil");
    ui_.OptCutPercent = Named(new OptionButton(Text(u"每边随机裁剪指定百分比")), "OptCutPercent");
    // The pixel choice goes with SetDesignStates, which disables TCutPercent and its spinner but
    // leaves TCutNum enabled within the frame.
    ui_.OptCutPexil->setChecked(true);
    ui_.TCutNum = Box("TCutNum", u"5", 4,
                      u"5-1000像素，裁剪面积超过原视频画面面积的25时，则智能调整为不超过25%");
    ui_.TCutPercent = Box("TCutPercent", u"1", 2, u"1-10%");
    ui_.UpDown4 = Spinner("UpDown4", 1, 10, 1, ui_.TCutPercent);
    ui_.ChCutOnly = Check("ChCutOnly", u"仅画面尺寸裁剪，忽略其他", 0);

    auto* unitRows = new QVBoxLayout(units);
    unitRows->setContentsMargins(0, 0, 0, 0);
    unitRows->setSpacing(2);
    unitRows->addLayout(Row({ui_.OptCutPexil, ui_.TCutNum}));
    unitRows->addLayout(Row({ui_.OptCutPercent, ui_.TCutPercent, ui_.UpDown4}));
    auto* layout = new QVBoxLayout(ui_.Frame9);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    layout->addWidget(units);
    layout->addWidget(ui_.ChCutOnly);
    return ui_.Frame9;
}

QGroupBox* Form1Builder::BuildVariantPanel()
{
    ui_.Frame10 = Panel("Frame10", u"", nullptr);
    ui_.Frame10->setFlat(true);
    ui_.TMaxS = Box("TMaxS", u"5", 4);
    // The bounds 2 and 2000 are those of kTMaxSRange, so a spun value is not replaced when the
    // field is validated.
    ui_.UpDown7 = Spinner("UpDown7", 2, 2000, 10, ui_.TMaxS);
    auto* row = Row({Plain(u"生成数："), ui_.TMaxS, ui_.UpDown7});
    row->setContentsMargins(0, 0, 0, 0);
    ui_.Frame10->setLayout(row);
    return ui_.Frame10;
}

QGroupBox* Form1Builder::BuildSeriesPanel()
{
    ui_.Frame6 = Panel("Frame6", u"视频循环生成设置：", nullptr);
    ui_.TNewMax = Box("TNewMax", u"3", 4, u"1-3000个");
    ui_.UpDown3 = Spinner("UpDown3", 1, 30000, 10, ui_.TNewMax);
    ui_.ChFix = Check("ChFix", u"固定截取的视频节时长", 1);
    ui_.TL = Box("TL", u"500", 4);
    // The bounds 500 and 1500 are repeated in kTLRange, which replaces anything outside them with
    // 500. If only one of the two changed, validation could throw away a value that the spinner
    // allows.
    ui_.UpDown8 = Spinner("UpDown8", 500, 1500, 50, ui_.TL);
    ui_.ChCut = Check("ChCut", u"同时每边等比裁剪5-30像素后还原原尺寸", 2);

    auto* layout = new QVBoxLayout(ui_.Frame6);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(2);
    layout->addLayout(Row({Plain(u"每次最多生成视频数："), ui_.TNewMax, ui_.UpDown3}));
    layout->addLayout(Row({ui_.ChFix, ui_.TL, ui_.UpDown8, Plain(u"毫秒")}));
    layout->addWidget(ui_.ChCut);
    return ui_.Frame6;
}

QGroupBox* Form1Builder::BuildSubtitlePanel()
{
    ui_.Frame7 = Panel("Frame7", u"字幕列表(右键清空列表，字幕文件跟视频文件按顺序一一对应，请自行对应)：",
                       nullptr);
    ui_.List3 = Named(new ListBox(), "List3", u"右键清空列表，双击删除当前行");
    ui_.List3->setMinimumHeight(60);
    ui_.CmdAddSub = Button("CmdAddSub", u"添加字幕文件");
    ui_.ChPaire = Check("ChPaire", u"同名自动匹配", 0);
    ui_.ChFromSub = Check("ChFromSub", u"来自...", 0);
    ui_.CmdZimu = Button("CmdZimu", u"字幕来自...");
    ui_.LZimu = Caption("LZimu", kSubtitleFolderPlaceholder);
    ui_.ChFtoJ = Check("ChFtoJ", u"繁转简", 0);

    auto* layout = new QVBoxLayout(ui_.Frame7);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(2);
    layout->addWidget(ui_.List3);
    layout->addLayout(Row({ui_.CmdAddSub, ui_.ChPaire, ui_.ChFromSub, ui_.CmdZimu, ui_.ChFtoJ}));
    // The folder caption has a row of its own, so a long path does not press on the buttons above
    // it.
    layout->addWidget(ui_.LZimu);
    return ui_.Frame7;
}

void Form1Builder::BuildHiddenObjects(QWidget* central)
{
    // The canvas of the frame runs, with the label on which they measure the watermark text.
    ui_.Picture1 = Named(new PictureBox(central), "Picture1");
    ui_.LScale = Named(new Label(QString(), ui_.Picture1), "LScale");
    ui_.LScale->SetAutoSize(true);
    // A text is measured as the characters drawn ("<b>" included), never as rich text.
    ui_.LScale->setTextFormat(Qt::PlainText);
    // Nothing here goes through a layout, so each object is given its parent by hand and is
    // destroyed along with it.
    ui_.TV = Box("TV", kVersionText);
    ui_.TV->setParent(central);
    ui_.TRateA = Box("TRateA", u"");
    ui_.TRateA->setParent(ui_.Frame16);
    // Only prepared here, not started. The form owns it, so it ends with the window.
    ui_.Timer1 = new QTimer(&form_);
    ui_.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui_.Timer1->setInterval(1000);
    // A coarse timer may be off by 5 percent, which is 50 ms at this interval; the precise type
    // keeps the one-second steps even.
    ui_.Timer1->setTimerType(Qt::PreciseTimer);
}

void Form1Builder::BuildStatusBar()
{
    // The two lists run in parallel, one text and one stretch factor for each of the five panels.
    // The panel constants count from 1: the file count is the third text and kFileCountPanel is 3.
    // The fourth panel, kStatusPanel, has the factor 1 and takes the spare width for its messages.
    ui_.Stb = Named(new StatusBar({Text(u"主页"), QString(), Text(u"文件数：0"), Text(u"状态："),
                                   Text(u"论坛")},
                                  {0, 0, 0, 1, 0}),
                    "Stb");
    form_.setStatusBar(ui_.Stb);
}

// The design state is edit mode with no option ticked: the fields of an option are disabled
// until it is ticked, and the panels of the other modes are hidden or disabled.
void Form1Builder::SetDesignStates()
{
    // Hidden explicitly, because Qt shows children together with their parent unless they were
    // hidden beforehand.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             ui_.Frame6, ui_.Frame7, ui_.Frame8, ui_.List2, ui_.CmdStop, ui_.Picture1, ui_.Pre,
             ui_.TV, ui_.TRateA, ui_.CmbFontFile, ui_.CmbColorName, ui_.CmbColorValue})
        hidden->hide();
    // Some controls are listed along with the panel that holds them, such as TMaxS and UpDown7
    // inside Frame10. Qt keeps a control disabled that was disabled by itself, so enabling the
    // panel alone does not release them; they have to be enabled one by one.
    for (QWidget* disabled : std::initializer_list<QWidget*>{
             ui_.Frame3, ui_.Frame4, ui_.Frame9, ui_.Frame10, ui_.Frame16, ui_.ChClip,
             ui_.ChBackup, ui_.ChNoComp, ui_.ChB, ui_.TComp, ui_.UpDown2, ui_.ChPercent,
             ui_.THead, ui_.TEnd, ui_.ChPrecise, ui_.CmbRotate, ui_.LBack, ui_.ChBlur,
             ui_.ChBlank, ui_.TBlank, ui_.UpDown5, ui_.CmbPads, ui_.ChZoom, ui_.CmbSYPic,
             ui_.CmbPosSY, ui_.ChHigh, ui_.ChResize, ui_.CmbSize, ui_.TBit, ui_.CmdAddTo,
             ui_.CmdUnselect, ui_.ChSerial, ui_.TMaxS, ui_.UpDown7, ui_.LHeadV,
             ui_.TCutPercent, ui_.UpDown4, ui_.ChFromSub, ui_.CmdZimu, ui_.CmdReadFiles,
             ui_.CmdDo, ui_.CmdUpdate})
        disabled->setEnabled(false);

    const QStringList titles = GridTitles();
    const QVector<int> widths = GridColumnTwips();
    // Row 0 is the title row, which stays when the collected files are cleared. Both lists need at
    // least as many entries as the grid has columns, since at() does not accept an index past the
    // end.
    for (int c = 0; c < ui_.MSF->Cols(); ++c) {
        ui_.MSF->SetTextMatrix(0, c, titles.at(c));
        ui_.MSF->SetColWidth(c, widths.at(c));
    }
}

} // namespace

// The builder lives for this one statement; the controls stay because Qt parents own them. Call it
// once per form and before anything reads the pointers in ui, since a second call would replace
// them.
void BuildForm1Controls(Form1& form)
{
    Form1Builder(form).Build();
}

void ArrangeForm1ForWidth(Form1& form, int width)
{
    // The search covers children at any depth and gives null before the controls are built, in
    // which case the call does nothing.
    if (auto* options = form.findChild<OptionArea*>())
        options->ArrangeFor(width);
}

} // namespace vantrel
