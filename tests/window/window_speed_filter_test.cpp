/*
 * Checks how a speed value becomes FFmpeg arguments, from the inside out: the factors, the filter
 * graph built from them, and the preview command that wraps the graph. Everything is compared as
 * text, so rounding to three decimals and forms such as "1.0" are part of what is checked.
 */
#include "window/speed_filter.h"

#include "runs/speed_preview.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct SpeedCase {
    const char* typed;
    const char* p;
    // The tempo is the reciprocal of the already rounded video factor: 399 gives 0.251, and 1 /
    // 0.251 gives 3.984. A tempo above 2 is split into a step of 2.0 and the rest, here 1.992.
    const char* t;
    const char* a;
};

// Values beyond -200 and 400 appear while typing, before the validator puts the field back in range.
const SpeedCase kSpeedCases[] = {
    {"0", "1.0", "1.0", "atempo=1.0"},
    {"10", "0.975", "1.026", "atempo=1.026"},
    {"200", "0.5", "2.0", "atempo=2.0"},
    {"240", "0.45", "2.222", "atempo=2.0,atempo=1.111"},
    {"400", "0.25", "4.0", "atempo=2.0,atempo=2.0"},
    {"500", "0.25", "4.0", "atempo=2.0,atempo=2.0"},
    {"-100", "1.5", "0.667", "atempo=0.667"},
    {"-200", "2.0", "0.5", "atempo=0.5"},
    {"-500", "4.0", "0.25", "atempo=0.25"},
    {"100", "0.75", "1.333", "atempo=1.333"},
    {"-1", "1.005", "0.995", "atempo=0.995"},
    {"399", "0.251", "3.984", "atempo=2.0,atempo=1.992"},
};

TEST(SpeedFilter, FactorsFollowTheSpeedValue)
{
    for (const SpeedCase& c : kSpeedCases) {
        SCOPED_TRACE(c.typed);
        const SpeedFactors f = SpeedFactorsFor(QString::fromUtf8(c.typed).toDouble());
        EXPECT_EQ(f.videoFactor, QString::fromUtf8(c.p));
        EXPECT_EQ(f.tempo, QString::fromUtf8(c.t));
        EXPECT_EQ(f.audioChain, QString::fromUtf8(c.a));
    }
}

TEST(SpeedFilter, ArgumentsReadTheLeadingNumberOfTheText)
{
    const QStringList expected{"-filter_complex", "[0:v]setpts=0.975*PTS[v];[0:a]atempo=1.026[a]",
                               "-map", "[v]", "-map", "[a]"};
    EXPECT_EQ(SpeedFilterArgsFor("10"), expected);
    EXPECT_EQ(SpeedFilterArgsFor(" 10abc"), expected);
    const QStringList neutral{"-filter_complex", "[0:v]setpts=1.0*PTS[v];[0:a]atempo=1.0[a]",
                              "-map", "[v]", "-map", "[a]"};
    // Text without a leading number counts as speed 0, which still yields a full filter graph with
    // factors of 1.0.
    EXPECT_EQ(SpeedFilterArgsFor(""), neutral);
    EXPECT_EQ(SpeedFilterArgsFor("-"), neutral);
}

TEST(SpeedFilter, PreviewArgumentsKeepPathsWhole)
{
    // The spaces and both kinds of quote must arrive unescaped in one list element.
    const QString source = QString::fromUtf8("/tmp/my clips/\"今天\" it's.mp4");
    const QStringList args = SpeedPreviewArgs(source, SpeedFilterArgsFor("200"), "/data/Vantrel/");
    // Standing before -i, the -t 10 limits what is read, so double speed leaves about five seconds
    // of preview.
    const QStringList expected{"-ss", "0", "-t", "10", "-i", source,
                               "-filter_complex", "[0:v]setpts=0.5*PTS[v];[0:a]atempo=2.0[a]",
                               "-map", "[v]", "-map", "[a]",
                               "-y", "-q:v", "0", "-q:a", "0", "/data/Vantrel/ChangeAVRate.mp4"};
    EXPECT_EQ(args, expected);
}

} // namespace
} // namespace vantrel
