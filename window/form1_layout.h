#pragma once

#include <QSize>

namespace vantrel {

class Form1;

// Creates every control of the window with its caption, tool tip, items and design value, in its
// panel, and lays the window out for its design size, or any size down to its minimum.
void BuildForm1Controls(Form1& form);

// The window's size where the screen has room for it.
inline constexpr QSize kForm1DesignSize{1366, 740};

// Arranges the option panel for a window of that width, before the window shows at it.
void ArrangeForm1ForWidth(Form1& form, int width);

// What the path labels show while no file or folder is chosen.
inline constexpr const char16_t* kBackPlaceholder = u"背景图(未指定，双击指定背景图)";
inline constexpr const char16_t* kWatermarkPicturePlaceholder = u"图片表情水印文件未指定(双击指定)";
inline constexpr const char16_t* kIntroPlaceholder = u"片头视频未指定(双击指定片头视频)";
inline constexpr const char16_t* kSubtitleFolderPlaceholder = u"字幕来自哪个文件夹未指定";

} // namespace vantrel
