/*
 * Makes the media files that scenario tests work on and runs command lists against them.
 * ScenarioClip() looks a name up in the table of ClipGroups(), makes its whole group on first
 * request and keeps the files for the rest of the process, so tests share them and must not change
 * them. The fixture's Edit() and Merge() turn clips into commands and pass them to Run(), which
 * empties the output folder and appends the commands that start the job and read its state.
 */
#include "support/media_scenario.h"

#include "support/media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>

#include <cmath>
#include <functional>

namespace vantrel::test {

namespace {

ClipSpec Spec(int width, int height, double seconds, const char* rate = "25")
{
    ClipSpec spec = SizedClip(width, height, seconds, QString::fromUtf8(rate));
    spec.pattern = QStringLiteral("testsrc"); // prints the frame number: a frame off shows
    return spec;
}

// "00:01:02,500" for 62.5 seconds.
QString SrtTime(double seconds)
{
    // Rounding to whole milliseconds comes before the split, so a carry reaches every field:
    // 59.9996 seconds becomes 00:01:00,000, not 59 seconds and 1000 milliseconds.
    const auto ms = static_cast<qint64>(std::llround(seconds * 1000));
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// Cues of 0.3 s showing "W".
bool WriteSubtitles(const QString& path, const QList<double>& starts)
{
    // Opening does not create folders, so the callers make the parent first. An empty list of
    // starts writes nothing and therefore returns false.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (qsizetype i = 0; i < starts.size(); ++i)
        text += QString::number(i + 1) + QStringLiteral("\r\n") + SrtTime(starts[i]) + QStringLiteral(" --> ")
                + SrtTime(starts[i] + 0.3) + QStringLiteral("\r\nW\r\n\r\n");
    return file.write(text.toUtf8()) > 0;
}

// A stream copy into an MP4: the reference pictures of an MPEG-TS, in which FFmpeg cannot seek.
bool CopyToMp4(const QString& source, const QString& target)
{
    // Blocks until FFmpeg ends; a failed start or a crash gives a negative code and so false.
    // Copying leaves the encoded frames as they are, which lets a frame of the copy stand for the
    // same frame of the source.
    return QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"),
                                                         QStringLiteral("-y"), QStringLiteral("-i"), source,
                                                         QStringLiteral("-c"), QStringLiteral("copy"), target})
           == 0;
}

bool SavePicture(const QString& path, QSize size, const QColor& colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path);
}

// A clip and what belongs to it: made together, by a function of the folder's path maker.
struct ClipGroup {
    // The first name is the key under which ScenarioClip() remembers the group, so it must differ
    // from every other group's first name.
    QStringList names;
    std::function<bool(const std::function<QString(const char*)>&)> make;
};

const QList<ClipGroup>& ClipGroups()
{
    // Building the table makes no files; each function runs only when a name of its group is asked
    // for. Its steps are joined by && in the order they need: folder, clip, then what is made from
    // the clip.
    static const QList<ClipGroup> groups = {
        {{"cam.mts", "cam reference.mp4"},
         [](const auto& path) {
             ClipSpec camcorder = Spec(320, 240, 6, "30000/1001");
             camcorder.audioCodec = QStringLiteral("ac3");
             camcorder.timeOffset = 10;
             return MakeClip(path("cam.mts"), camcorder) && CopyToMp4(path("cam.mts"), path("cam reference.mp4"));
         }},
        {{"ts/news.ts", "ts/news.srt", "news reference.mp4"},
         [](const auto& path) {
             ClipSpec broadcast = Spec(320, 240, 10, "30000/1001");
             broadcast.timeOffset = 10;
             return QDir().mkpath(path("ts")) && MakeClip(path("ts/news.ts"), broadcast)
                    && WriteSubtitles(path("ts/news.srt"), {2, 4.1, 7.05})
                    && CopyToMp4(path("ts/news.ts"), path("news reference.mp4"));
         }},
        {{"film.mp4"}, [](const auto& path) { return MakeClip(path("film.mp4"), Spec(320, 240, 4, "24000/1001")); }},
        {{"ntsc.mp4"}, [](const auto& path) { return MakeClip(path("ntsc.mp4"), Spec(320, 240, 4, "30000/1001")); }},
        {{"late.mp4"},
         [](const auto& path) {
             ClipSpec late = Spec(320, 240, 4);
             // One second of delay and three of sound end together with the four-second picture.
             late.soundDelay = 1;
             late.soundSeconds = 3;
             return MakeClip(path("late.mp4"), late);
         }},
        {{"wide.mp4"},
         [](const auto& path) {
             ClipSpec wide = Spec(720, 576, 2);
             // 720 pixels of the shape 64/45 show as 1024, so the picture is seen as 1024x576,
             // which is 16:9.
             wide.sampleAspectRatio = QStringLiteral("64/45");
             return MakeClip(path("wide.mp4"), wide);
         }},
        // Subtitled: a cue must start before the last five seconds.
        {{"pal/wide.mp4", "pal/wide.srt"},
         [](const auto& path) {
             // With 7 seconds the last five begin at 2, and the cue at 1 lies before that.
             ClipSpec wide = Spec(720, 576, 7);
             wide.sampleAspectRatio = QStringLiteral("64/45");
             return QDir().mkpath(path("pal")) && MakeClip(path("pal/wide.mp4"), wide)
                    && WriteSubtitles(path("pal/wide.srt"), {1});
         }},
        {{"long sound.mp4"},
         [](const auto& path) {
             ClipSpec longSound = Spec(320, 240, 2);
             longSound.soundSeconds = 3;
             return MakeClip(path("long sound.mp4"), longSound);
         }},
        {{"silent.mp4"},
         [](const auto& path) {
             ClipSpec silent = Spec(320, 240, 2);
             silent.audio = false;
             return MakeClip(path("silent.mp4"), silent);
         }},
        {{"portrait.mp4"}, [](const auto& path) { return MakeClip(path("portrait.mp4"), Spec(90, 160, 2)); }},
        {{"talk/talk.mp4", "talk/talk.srt"},
         [](const auto& path) {
             ClipSpec talk = Spec(160, 96, 60, "30000/1001");
             talk.videoBitRate = QStringLiteral("100k");
             return QDir().mkpath(path("talk")) && MakeClip(path("talk/talk.mp4"), talk)
                    && WriteSubtitles(path("talk/talk.srt"), CueStarts(100, 60));
         }},
        {{"back.png"}, [](const auto& path) { return SavePicture(path("back.png"), {64, 64}, Qt::darkGreen); }},
        {{"mark.png"}, [](const auto& path) { return SavePicture(path("mark.png"), {64, 48}, Qt::magenta); }},
    };
    return groups;
}

} // namespace

QString ScenarioClip(const QString& name)
{
    // Both live until the process ends, when the folder is deleted with its files.
    static QTemporaryDir dir;
    static QHash<QString, bool> made; // by the group's first name
    for (const ClipGroup& group : ClipGroups()) {
        if (!group.names.contains(name))
            continue;
        const QString& key = group.names.first();
        // A failure is remembered too, so a group that could not be made is not tried again for
        // each test. Asking for "ts/news.srt" makes the clip and its reference as well.
        if (!made.contains(key))
            made[key] = dir.isValid()
                        && group.make([](const char* relative) { return dir.filePath(QString::fromUtf8(relative)); });
        return made[key] ? dir.filePath(name) : QString();
    }
    return QString();
}

QList<double> CueStarts(int count, double seconds)
{
    // Spreads the starts over all but the last second, with a small shift that repeats every three
    // cues. For 100 cues in 60 seconds the step is 0.59: 0.2, 0.803, 1.406, 1.97 and so on to
    // 58.61. The closest two are 0.564 apart, so cues of 0.3 seconds do not overlap.
    QList<double> starts;
    for (int i = 0; i < count; ++i)
        starts << 0.2 + i * (seconds - 1) / count + 0.013 * (i % 3);
    return starts;
}

QStringList SubtitleOptions()
{
    return {Cmd({"set", "ChBat", "1"}), Cmd({"set", "ChPaire", "1"})};
}

void MediaScenarioTest::SetUp()
{
    // A fatal failure in SetUp() keeps the test's body from running without a folder.
    ASSERT_TRUE(work.isValid());
    out = work.path() + QStringLiteral("/out/");
    ASSERT_TRUE(QDir().mkpath(out));
}

QString MediaScenarioTest::Clip(const QString& name)
{
    const QString path = ScenarioClip(name);
    // Not fatal: the test is marked as failed but goes on with an empty path.
    EXPECT_FALSE(path.isEmpty()) << "could not make " << name.toStdString();
    return path;
}

ScenarioResult MediaScenarioTest::Run(const QStringList& commands)
{
    // Removes what an earlier Run() of the same test left, which could pass for a new result. The
    // folder itself goes too, so it is made again.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    QStringList all = commands;
    // These follow the caller's commands, so every option stands in the list before the click on
    // CmdDo, and the dump and the last value come after it.
    all << Cmd({"set", "LOutDir", out}) << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"}) << Cmd({"dump"})
        << Cmd({"get", "TCutNum"});
    return RunScenario(all, {QString(), work.path() + QStringLiteral("/data/"), work.path() + QStringLiteral("/")});
}

ScenarioResult MediaScenarioTest::Edit(const QString& clip, const QStringList& options, const char* mode)
{
    // The mode is set before the clip is added, and the options follow the added clip.
    return Run(QStringList{Cmd({"set", QString::fromUtf8(mode), "1"}), Cmd({"files", Clip(clip)}),
                           Cmd({"click", "CmdAdd"})}
               + options);
}

ScenarioResult MediaScenarioTest::Merge(const QStringList& clips)
{
    QStringList files{"files"};
    QStringList select{"select", "List2"};
    for (const QString& clip : clips) {
        files << Clip(clip);
        // The list already holds two words, so its size less 2 is the clip's 0-based row: two
        // clips give "select", "List2", "0", "1", joined by tabs into one command.
        select << QString::number(select.size() - 2);
    }
    return Run({Cmd({"set", "OptMerger", "1"}), files.join('\t'), Cmd({"click", "CmdAdd"}), select.join('\t'),
                Cmd({"click", "CmdAddTo"}), Cmd({"set", "ChFast", "0"}), Cmd({"set", "TW", "320"}),
                Cmd({"set", "TH", "180"}), Cmd({"set", "TBit", "600"})});
}

} // namespace vantrel::test
