#pragma once
// The fixed items of the window's drop-down lists.

#include <QString>
#include <QStringList>
#include <QVector>

namespace vantrel {

// CmbSYPic and CmbPosSY.
QStringList WatermarkPositionItems();
// CmbRotate.
QStringList RotationItems();
// CmbFontColor.
QStringList FontColourItems();
// The entry of CmbFont chosen at start-up and again whenever the text watermark is ticked.
inline constexpr const char16_t* kDefaultFontName = u"微软雅黑";
// CmbSize.
QStringList SizeItems();
// CmbPads.
QStringList PaddingItems();
// CmbName.
QStringList NamingItems();

// The grid's row-0 titles and its column widths in twips, column by column.
QStringList GridTitles();
QVector<int> GridColumnTwips();

// One entry of the text colour lists: CmbColor shows the caption, CmbColorName holds the name
// the media tool's text filter takes, CmbColorValue the "red,green,blue" components.
struct TextColourEntry {
    QString caption;
    QString name;
    QString components;
};
QVector<TextColourEntry> TextColourEntries();

} // namespace vantrel
