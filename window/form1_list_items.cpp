/*
 * Supplies the fixed texts, column widths and colour table that fill a window's lists and its
 * grid. The plain lists pass UTF-16 literals through one helper that turns them into a QStringList
 * in the order written. The grid's titles and widths come from two separate functions and are
 * matched only by index. The colour table goes further: it pairs a caption with a colour name and
 * has Qt work out the RGB text from that name. Nothing here keeps changing state, so the functions
 * can be called in any order, and each call builds a new container.
 */
#include "window/form1_list_items.h"

#include "platform/numbers.h"

#include <QColor>

namespace vantrel {

namespace {

// Keeps the order and any blanks of the literals, so an item's index is its place in the braces.
// Each pointer must lead to zero-terminated UTF-16, because fromUtf16 gets no length and reads up
// to the terminator.
QStringList Texts(std::initializer_list<const char16_t*> texts)
{
    QStringList list;
    for (const char16_t* text : texts)
        list << QString::fromUtf16(text);
    return list;
}

} // namespace

// The corners come first, right side before left and top before bottom, then bottom centre at
// index 4 and top centre at index 5.
QStringList WatermarkPositionItems()
{
    return Texts({u"右上角", u"右下角", u"左上角", u"左下角", u"底部居中", u"顶部居中"});
}

// The number that starts a caption isn't the item's index: index 0 reads "1-", index 1 reads "2-"
// and index 2 reads "0-". Only "3-" stands at its own index, and the last two items start with a
// word instead.
QStringList RotationItems()
{
    return Texts({u"1-顺时针旋转90度", u"2-逆时针旋转90度", u"0-顺时针旋转90度后左右翻转",
                  u"3-逆时针旋转90度后左右翻转", u"Hflip-水平左右翻转", u"Vflip-垂直上下翻转"});
}

// These captions aren't keys into TextColourEntries: of the four, only 紫罗兰 also occurs there,
// while white, for example, is 白色 here and 纯白 there.
QStringList FontColourItems()
{
    return Texts({u"白色", u"红色", u"黄色", u"紫罗兰"});
}

// Each text is width, then height, and the list isn't sorted. Code that takes the numbers out has
// to accept both separators and allow for the trailing blank.
QStringList SizeItems()
{
    // Only the first item uses the letter x; the second and fourth end in a blank.
    return Texts({u"1280x720", u"640×480 ", u"1920×1080", u"540×960 ", u"480×480", u"144×204",
                  u"176×112", u"176×144", u"216×360", u"252×360", u"288×432", u"320×240",
                  u"352×240", u"352×288", u"352×480", u"352×576", u"360×504", u"72×104",
                  u"720×480", u"720×576", u"792×1008", u"800×600", u"1024×768", u"1280×760",
                  u"1280×768", u"1360×768", u"1366×768"});
}

// Every item has the same 10% border; index 0 centres the video, and indexes 1 to 4 put it 4% from
// the left, right, bottom and top edge.
QStringList PaddingItems()
{
    return Texts({u"四周扩边10%，视频居中", u"四周扩边10%，视频距左侧4%", u"四周扩边10%，视频距右侧4%",
                  u"四周扩边10%，视频距底部4%", u"四周扩边10%，视频距顶部4%"});
}

QStringList NamingItems()
{
    return Texts({u"默认0001递增命名"});
}

QStringList GridTitles()
{
    return Texts({u"文件名", u"类型", u"路径", u"宽", u"高", u"时长", u"比特", u"状态"});
}

// One width for each title in GridTitles, in the same order, so a column added or moved there
// needs the same change here. A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel: the last
// column's 3900 come to 260 pixels.
QVector<int> GridColumnTwips()
{
    return {3200, 500, 1600, 500, 500, 1000, 600, 3900};
}

// Entries keep the table's order, starting with white. The RGB text doesn't identify an entry,
// since cyan and aqua share 0,255,255 and magenta and fuchsia share 255,0,255.
QVector<TextColourEntry> TextColourEntries()
{
    struct Named {
        const char16_t* caption;
        const char16_t* name;
    };
    // The second field must be a colour name Qt knows, as the RGB text is derived from it and not
    // from the caption. So 纯绿 with "green" gives 0,128,0, while "lime" gives 0,255,0.
    static const Named kColours[] = {
        {u"纯白", u"white"},
        {u"纯绿", u"green"},
        {u"纯黑", u"black"},
        {u"纯蓝", u"blue"},
        {u"纯黄", u"yellow"},
        {u"纯红", u"red"},
        {u"棕色", u"brown"},
        {u"灰色", u"gray"},
        {u"浅粉红", u"lightpink"},
        {u"粉红", u"pink"},
        {u"猩红", u"crimson"},
        {u"脸红的淡紫色", u"lavenderblush"},
        {u"苍白的紫罗兰红色", u"palevioletred"},
        {u"热情的粉红", u"hotpink"},
        {u"深粉色", u"deeppink"},
        {u"适中的紫罗兰红色", u"mediumvioletred"},
        {u"兰花的紫色", u"orchid"},
        {u"蓟", u"thistle"},
        {u"李子", u"plum"},
        {u"紫罗兰", u"violet"},
        {u"洋红", u"magenta"},
        {u"灯笼海棠(紫红色)", u"fuchsia"},
        {u"深洋红色", u"darkmagenta"},
        {u"紫色", u"purple"},
        {u"适中的兰花紫", u"mediumorchid"},
        {u"深紫罗兰色", u"darkviolet"},
        {u"深兰花紫", u"darkorchid"},
        {u"靛青", u"indigo"},
        {u"深紫罗兰的蓝色", u"blueviolet"},
        {u"适中的紫色", u"mediumpurple"},
        {u"适中的板岩暗蓝灰色", u"mediumslateblue"},
        {u"板岩暗蓝灰色", u"slateblue"},
        {u"深岩暗蓝灰色", u"darkslateblue"},
        {u"熏衣草花的淡紫色", u"lavender"},
        {u"幽灵的白色", u"ghostwhite"},
        {u"适中的蓝色", u"mediumblue"},
        {u"午夜的蓝色", u"midnightblue"},
        {u"深蓝色", u"darkblue"},
        {u"海军蓝", u"navy"},
        {u"皇军蓝", u"royalblue"},
        {u"矢车菊的蓝色", u"cornflowerblue"},
        {u"淡钢蓝", u"lightsteelblue"},
        {u"浅石板灰", u"lightslategray"},
        {u"石板灰", u"slategray"},
        {u"道奇蓝", u"dodgerblue"},
        {u"爱丽丝蓝", u"aliceblue"},
        {u"钢蓝", u"steelblue"},
        {u"淡蓝色", u"lightskyblue"},
        {u"天蓝色", u"skyblue"},
        {u"深天蓝", u"deepskyblue"},
        {u"淡蓝", u"lightblue"},
        {u"火药蓝", u"powderblue"},
        {u"军校蓝", u"cadetblue"},
        {u"蔚蓝色", u"azure"},
        {u"淡青色", u"lightcyan"},
        {u"苍白的绿宝石", u"paleturquoise"},
        {u"青色", u"cyan"},
        {u"水绿色", u"aqua"},
        {u"深绿宝石", u"darkturquoise"},
        {u"深石板灰", u"darkslategray"},
        {u"深青色", u"darkcyan"},
        {u"水鸭色", u"teal"},
        {u"适中的绿宝石", u"mediumturquoise"},
        {u"浅海洋绿", u"lightseagreen"},
        {u"绿宝石", u"turquoise"},
        {u"绿玉\\碧绿色", u"aquamarine"},
        {u"适中的碧绿色", u"mediumaquamarine"},
        {u"适中的春天的绿色", u"mediumspringgreen"},
        {u"薄荷奶油", u"mintcream"},
        {u"春天的绿色", u"springgreen"},
        {u"海洋绿", u"seagreen"},
        {u"蜂蜜", u"honeydew"},
        {u"淡绿色", u"lightgreen"},
        {u"苍白的绿色", u"palegreen"},
        {u"深海洋绿", u"darkseagreen"},
        {u"酸橙绿", u"limegreen"},
        {u"酸橙色", u"lime"},
        {u"森林绿", u"forestgreen"},
        {u"深绿色", u"darkgreen"},
        {u"查特酒绿", u"chartreuse"},
        {u"草坪绿", u"lawngreen"},
        {u"绿黄色", u"greenyellow"},
        {u"橄榄土褐色", u"olivedrab"},
        {u"米色(浅褐色)", u"beige"},
        {u"浅秋麒麟黄", u"lightgoldenrodyellow"},
        {u"象牙", u"ivory"},
        {u"浅黄色", u"lightyellow"},
        {u"橄榄", u"olive"},
        {u"深卡其布", u"darkkhaki"},
        {u"柠檬薄纱", u"lemonchiffon"},
        {u"灰秋麒麟", u"palegoldenrod"},
        {u"卡其布", u"khaki"},
        {u"金", u"gold"},
        {u"玉米色", u"cornsilk"},
        {u"秋麒麟", u"goldenrod"},
        {u"花的白色", u"floralwhite"},
        {u"老饰带", u"oldlace"},
        {u"小麦色", u"wheat"},
        {u"鹿皮鞋", u"moccasin"},
        {u"橙色", u"orange"},
        {u"番木瓜", u"papayawhip"},
        {u"漂白的杏仁", u"blanchedalmond"},
        {u"navajo白", u"navajowhite"},
        {u"古代的白色", u"antiquewhite"},
        {u"晒黑", u"tan"},
        {u"结实的树", u"burlywood"},
        {u"(浓汤)乳脂,番茄等", u"bisque"},
        {u"深橙色", u"darkorange"},
        {u"亚麻布", u"linen"},
        {u"秘鲁", u"peru"},
        {u"桃色", u"peachpuff"},
        {u"沙棕色", u"sandybrown"},
        {u"巧克力", u"chocolate"},
        {u"马鞍棕色", u"saddlebrown"},
        {u"海贝壳", u"seashell"},
        {u"黄土赭色", u"sienna"},
        {u"浅鲜肉(鲑鱼)色", u"lightsalmon"},
        {u"珊瑚", u"coral"},
        {u"橙红色", u"orangered"},
        {u"深鲜肉(鲑鱼)色", u"darksalmon"},
        {u"番茄", u"tomato"},
        {u"薄雾玫瑰", u"mistyrose"},
        {u"鲜肉(鲑鱼)色", u"salmon"},
        {u"雪", u"snow"},
        {u"淡珊瑚色", u"lightcoral"},
        {u"玫瑰棕色", u"rosybrown"},
        {u"印度红", u"indianred"},
        {u"耐火砖", u"firebrick"},
        {u"深红色", u"darkred"},
        {u"栗色", u"maroon"},
        {u"白烟", u"whitesmoke"},
        {u"gainsboro", u"gainsboro"},
        {u"浅灰色", u"lightgrey"},
        {u"银白色", u"silver"},
        {u"深灰色", u"darkgray"},
        {u"暗淡的灰色", u"dimgray"},
    };
    QVector<TextColourEntry> entries;
    for (const Named& colour : kColours) {
        const QString name = QString::fromUtf16(colour.name);
        // The components follow the CSS named-colour table, which Qt knows by the same names.
        const QColor rgb = QColor::fromString(name);
        // Joins red, green and blue with commas, so orange becomes 255,165,0. A name Qt doesn't
        // know yields an invalid QColor whose components are 0, and its entry would read like
        // black with no error raised.
        entries.append({QString::fromUtf16(colour.caption), name,
                        WholeText(rgb.red()) + u',' + WholeText(rgb.green()) + u','
                            + WholeText(rgb.blue())});
    }
    return entries;
}

} // namespace vantrel
