/*
 * Makes short clips and a tone in a temporary folder and reads them back with ProbeMedia, so the
 * makers and the prober are checked against each other. QTemporaryDir removes the folder with its
 * files when it goes out of scope.
 */
#include "support/media_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

TEST(MediaFixtures, ClipsCarryTheRequestedFacts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ClipSpec silentNtsc;
    silentNtsc.width = 320;
    silentNtsc.height = 240;
    silentNtsc.seconds = 2;
    // A fraction of about 29.970; the tolerance of 0.001 on the frame rate below is fine enough to
    // tell it from a plain 30.
    silentNtsc.frameRate = QStringLiteral("30000/1001");
    silentNtsc.audio = false;
    const struct { ClipSpec spec; double rate; QStringList kinds; } cases[] = {
        {ClipSpec{}, 25, {"video", "audio"}},
        {silentNtsc, 30000.0 / 1001, {"video"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("clip%1.mp4").arg(++n));
        ASSERT_TRUE(MakeClip(path, c.spec)) << n;
        const ProbedMedia media = ProbeMedia(path);
        ASSERT_TRUE(media.ok) << n;
        EXPECT_EQ(media.width, c.spec.width) << n;
        EXPECT_EQ(media.height, c.spec.height) << n;
        EXPECT_NEAR(media.duration, c.spec.seconds, 0.1) << n;
        EXPECT_NEAR(media.frameRate, c.rate, 0.001) << n;
        EXPECT_EQ(media.streamKinds, c.kinds) << n;
    }
}

TEST(MediaFixtures, ToneHasOnlyAudioAndABadFileProbesAsFailed)
{
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.m4a"));
    ASSERT_TRUE(MakeTone(tone, 2));
    const ProbedMedia media = ProbeMedia(tone);
    EXPECT_EQ(media.streamKinds, QStringList{QStringLiteral("audio")});
    EXPECT_FALSE(media.hasVideo());
    EXPECT_NEAR(media.duration, 2, 0.1);

    EXPECT_FALSE(ProbeMedia(dir.filePath(QStringLiteral("missing.mp4"))).ok);
    // MakeClip does not create missing folders on the way to its file; it returns false.
    EXPECT_FALSE(MakeClip(dir.filePath(QStringLiteral("no/such/folder/clip.mp4"))));
}
