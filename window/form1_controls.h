#pragma once
// Every control of the main window, by the name the handlers use (also its objectName).

#include "window/controls/check_box.h"
#include "window/controls/combo_box.h"
#include "window/controls/command_button.h"
#include "window/controls/flex_grid.h"
#include "window/controls/label.h"
#include "window/controls/line.h"
#include "window/controls/list_box.h"
#include "window/controls/option_button.h"
#include "window/controls/picture_box.h"
#include "window/controls/progress_bar.h"
#include "window/controls/status_bar.h"
#include "window/controls/text_box.h"
#include "window/controls/up_down.h"

#include <QGroupBox>
#include <QTimer>

namespace vantrel {

struct Form1Controls {
    // Panels. Frame1 holds every option panel, the mode buttons and the lists List1, List3, List4,
    // List5; Frame5 the command buttons. Frame2 edit options, Frame3 text watermark (in Frame2),
    // Frame4 merge, Frame6 random series, Frame7 subtitles, Frame8 extra edit settings, Frame9
    // crop (in Frame8), Frame10 series variants (in Frame8), Frame16 speed (in Frame2).
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QGroupBox* Frame8 = nullptr;
    QGroupBox* Frame9 = nullptr;
    QGroupBox* Frame10 = nullptr;
    QGroupBox* Frame16 = nullptr;

    // Modes.
    OptionButton* OptEdit = nullptr;
    OptionButton* OptZimu = nullptr;
    OptionButton* OptGen = nullptr;
    OptionButton* OptMerger = nullptr;

    // General options (Frame1).
    CheckBox* ChFrames = nullptr;
    CheckBox* ChBackup = nullptr;
    CheckBox* ChBat = nullptr;
    CheckBox* ChComp = nullptr;
    TextBox* TComp = nullptr;
    UpDown* UpDown2 = nullptr; // spinner of TComp
    CheckBox* ChNoComp = nullptr;
    CheckBox* ChSHOp = nullptr;

    // Edit options (Frame2).
    CheckBox* ChCutTime = nullptr;
    TextBox* THead = nullptr;
    Label* LHead = nullptr;
    TextBox* TEnd = nullptr;
    Label* LEnd = nullptr;
    CheckBox* ChPercent = nullptr;
    CheckBox* ChPrecise = nullptr;
    CheckBox* ChRotate = nullptr;
    ComboBox* CmbRotate = nullptr;
    CheckBox* ChAddBack = nullptr;
    Label* LBack = nullptr;
    CheckBox* ChBlur = nullptr;
    CheckBox* ChBlank = nullptr;
    TextBox* TBlank = nullptr;
    UpDown* UpDown5 = nullptr; // spinner of TBlank
    Line* Line1 = nullptr;
    ComboBox* CmbPads = nullptr;
    CheckBox* ChAddTokens = nullptr;
    Label* LSYPic = nullptr;
    CheckBox* ChZoom = nullptr;
    ComboBox* CmbSYPic = nullptr;
    CheckBox* ChAddTxt = nullptr;
    CheckBox* ChSpeed = nullptr;

    // Text watermark (Frame3).
    TextBox* TSY = nullptr;
    ComboBox* CmbPosSY = nullptr;
    ComboBox* CmbFont = nullptr;
    ComboBox* CmbFontFile = nullptr; // hidden, parallel to CmbFont
    CheckBox* ChB = nullptr;
    ComboBox* CmbFontColor = nullptr;
    ComboBox* CmbColor = nullptr;
    ComboBox* CmbColorName = nullptr;  // hidden, parallel to CmbColor
    ComboBox* CmbColorValue = nullptr; // hidden, parallel to CmbColor
    Label* LTxtColor = nullptr;        // colour swatch
    CheckBox* ChHigh = nullptr;

    // Speed (Frame16).
    TextBox* TRateV = nullptr;
    UpDown* UpDown6 = nullptr; // spinner of TRateV
    TextBox* TRateA = nullptr; // hidden
    CommandButton* CmdPreRate = nullptr;

    // Merge settings (Frame4).
    ListBox* List1 = nullptr;
    CommandButton* CmdAddTo = nullptr;
    CommandButton* CmdUnselect = nullptr;
    Label* LMax = nullptr;
    UpDown* UpDown1 = nullptr; // spinner of LMax
    Label* LMerg = nullptr;
    CheckBox* ChFast = nullptr;
    TextBox* TBit = nullptr;
    ComboBox* CmbName = nullptr;
    CheckBox* ChResize = nullptr;
    ComboBox* CmbSize = nullptr;
    TextBox* TW = nullptr;
    TextBox* TH = nullptr;

    // Extra edit settings (Frame8, Frame9, Frame10).
    CheckBox* ChSerial = nullptr;
    TextBox* TMaxS = nullptr;
    UpDown* UpDown7 = nullptr; // spinner of TMaxS
    CheckBox* ChHead = nullptr;
    Label* LHeadV = nullptr;
    CheckBox* ChSizeCut = nullptr;
    OptionButton* OptCutPexil = nullptr;
    TextBox* TCutNum = nullptr;
    OptionButton* OptCutPercent = nullptr;
    TextBox* TCutPercent = nullptr;
    UpDown* UpDown4 = nullptr; // spinner of TCutPercent
    CheckBox* ChCutOnly = nullptr;
    ListBox* List4 = nullptr;
    CommandButton* CmdAddLogos = nullptr;
    ListBox* List5 = nullptr;
    CommandButton* CmdAddBacks = nullptr;

    // Random series settings (Frame6).
    TextBox* TNewMax = nullptr;
    UpDown* UpDown3 = nullptr; // spinner of TNewMax
    CheckBox* ChFix = nullptr;
    TextBox* TL = nullptr;
    UpDown* UpDown8 = nullptr; // spinner of TL
    CheckBox* ChCut = nullptr;

    // Subtitles (Frame7).
    ListBox* List3 = nullptr;
    CommandButton* CmdAddSub = nullptr;
    CheckBox* ChPaire = nullptr;
    CheckBox* ChFromSub = nullptr;
    CommandButton* CmdZimu = nullptr;
    Label* LZimu = nullptr;
    CheckBox* ChFtoJ = nullptr;

    // Command buttons (Frame5) and the folders they choose.
    CommandButton* CmdAdd = nullptr;
    CommandButton* CmdReadFiles = nullptr;
    CommandButton* CmdIn = nullptr;
    CommandButton* CmdOut = nullptr;
    CommandButton* CmdUpdate = nullptr;
    CommandButton* CmdDo = nullptr;
    CheckBox* ChSub = nullptr;
    Label* LInDir = nullptr;
    Label* LOutDir = nullptr;

    // Outside the panels: usable while a run runs.
    CommandButton* CmdStop = nullptr;
    CheckBox* ChClip = nullptr;
    FlexGrid* MSF = nullptr;
    ListBox* List2 = nullptr; // shown in the grid's place in merge mode
    ProgressBar* Pb = nullptr;
    Label* LTime = nullptr;
    StatusBar* Stb = nullptr;
    QTimer* Timer1 = nullptr;

    // Hidden objects: the canvas with its measuring label, the preview box, the version text.
    PictureBox* Picture1 = nullptr;
    Label* LScale = nullptr;
    PictureBox* Pre = nullptr;
    Label* Label19 = nullptr;
    TextBox* TV = nullptr;
};

// Panels of the status bar Stb.
inline constexpr int kHomePanel = 1;
inline constexpr int kFileCountPanel = 3;
inline constexpr int kStatusPanel = 4;
inline constexpr int kForumPanel = 5;

} // namespace vantrel
