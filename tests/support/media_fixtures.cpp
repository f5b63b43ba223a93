/*
 * Builds command lines for ffmpeg and ffprobe, runs each to its end and turns what it writes into
 * a file, a number or a picture. Every run goes through RunTool(), which blocks the caller and
 * reports a failed start, a hang and a non-zero exit alike as false. The makers write files, the
 * readers take JSON, plain text, raw samples or a PNG from standard output, and the last two
 * functions compare pixels without a tool. Nothing is kept between calls, and a failed tool shows
 * only in the return value.
 */
#include "media_fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdlib>

#include "platform/numbers.h"

namespace vantrel {

namespace {

// Runs a tool to its end and keeps its standard output; true when it exited with 0.
bool RunTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    // Error text must stay out of standard output: callers parse that as JSON, a number, PNG data
    // or raw samples, and a merged message would corrupt it.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // False also for a program that could not be started, not only for one that ran out of time.
    // The second wait lets the killed process end before the QProcess is destroyed. *output stays
    // untouched on this path.
    if (!process.waitForFinished(kToolHangMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // Filled before the exit code is judged, so a failed run may leave partial data here; callers
    // read it only after true.
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The list ends in -i and its source, so an option placed directly in front of it, such as
// -itsoffset, applies to this input alone.
QStringList ToneInput(double seconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=") + DoubleText(seconds)};
}

// With -nostdin FFmpeg never waits for a key press, and with -y it replaces an existing file
// instead of refusing it.
QStringList CommonStart()
{
    return {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-y")};
}

// Turns a rate such as "30000/1001" into 29.97. A plain "25", or a zero denominator as in "0/0",
// gives the first number; empty text gives 0, as split() still returns one part.
double RateValue(const QString& rate)
{
    const QStringList parts = rate.split(u'/');
    if (parts.size() == 2 && parts[1].toDouble() != 0)
        return parts[0].toDouble() / parts[1].toDouble();
    return parts[0].toDouble();
}

// The first picture that the input arguments give, as PNG.
QImage DecodedPicture(const QStringList& input)
{
    QByteArray png;
    if (!RunTool(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("error")} + input
                     + QStringList{QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                                   QStringLiteral("image2pipe"), QStringLiteral("-vcodec"), QStringLiteral("png"),
                                   QStringLiteral("-")},
                 &png))
        return {};
    return QImage::fromData(png, "PNG");
}

} // namespace

ClipSpec SizedClip(int width, int height, double seconds, const QString& frameRate, const QString& videoBitRate)
{
    ClipSpec spec;
    spec.width = width;
    spec.height = height;
    spec.seconds = seconds;
    spec.frameRate = frameRate;
    spec.videoBitRate = videoBitRate;
    return spec;
}

// FFmpeg applies an option to the next file named after it, so the order here is fixed: picture
// input, sound input, then the output options, and the output path last.
bool MakeClip(const QString& path, const ClipSpec& spec)
{
    QStringList arguments = CommonStart();
    arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
              << QStringLiteral("%1=size=%2x%3:rate=%4:duration=%5")
                     .arg(spec.pattern, WholeText(spec.width), WholeText(spec.height), spec.frameRate,
                          DoubleText(spec.seconds));
    if (spec.audio) {
        // Has to precede the sound's own -i; after it, the offset would no longer belong to that
        // input.
        if (spec.soundDelay > 0)
            arguments << QStringLiteral("-itsoffset") << DoubleText(spec.soundDelay);
        arguments << ToneInput(spec.soundSeconds > 0 ? spec.soundSeconds : spec.seconds);
    }
    // Collected into one chain because a second -vf would replace the first. The frame selection
    // comes first, so its n counts the source's frames, and setsar comes last, so a scaling
    // videoFilter cannot change the pixel shape again. The quotes keep the commas of
    // "eq(n,0)+eq(n,75)" from splitting the chain.
    QStringList filters;
    if (!spec.keptFrames.isEmpty())
        filters << QStringLiteral("select='") + spec.keptFrames + QLatin1Char('\'');
    if (!spec.videoFilter.isEmpty())
        filters << spec.videoFilter;
    if (!spec.sampleAspectRatio.isEmpty())
        filters << QStringLiteral("setsar=") + spec.sampleAspectRatio;
    if (!filters.isEmpty())
        arguments << QStringLiteral("-vf") << filters.join(QLatin1Char(','));
    if (spec.timeOffset > 0)
        arguments << QStringLiteral("-output_ts_offset") << DoubleText(spec.timeOffset);
    // Keeps the gaps that the selection leaves; a constant-rate output would fill them with
    // repeated frames.
    if (!spec.keptFrames.isEmpty())
        arguments << QStringLiteral("-fps_mode") << QStringLiteral("vfr");
    arguments << QStringLiteral("-c:v") << spec.codec << QStringLiteral("-pix_fmt")
              << spec.pixelFormat;
    if (!spec.videoBitRate.isEmpty())
        arguments << QStringLiteral("-b:v") << spec.videoBitRate;
    if (spec.audio)
        arguments << QStringLiteral("-c:a") << spec.audioCodec;
    if (spec.displayRotation == 0) {
        arguments << path;
        return RunTool(QStringLiteral("ffmpeg"), arguments) && QFileInfo(path).size() > 0;
    }
    // FFmpeg 5.1 writes a stream copy's "rotate" tag as the display matrix, turned the other way.
    const QString unturned = path + QStringLiteral(".unturned.") + QFileInfo(path).suffix();
    // The intermediate file keeps the target's extension ("a.mp4.unturned.mp4"), so FFmpeg picks
    // the same container for both runs.
    arguments << unturned;
    QStringList turn = CommonStart();
    // A displayRotation of 90 is written as rotate=270, and 270 as rotate=90; the remainder keeps
    // a full turn at 0 instead of 360.
    turn << QStringLiteral("-i") << unturned << QStringLiteral("-c") << QStringLiteral("copy")
         << QStringLiteral("-metadata:s:v") << QStringLiteral("rotate=") + WholeText((360 - spec.displayRotation) % 360)
         << path;
    // The turning run starts only when the clip was made. The intermediate file is removed either
    // way.
    const bool made = RunTool(QStringLiteral("ffmpeg"), arguments) && RunTool(QStringLiteral("ffmpeg"), turn);
    QFile::remove(unturned);
    return made && QFileInfo(path).size() > 0;
}

bool MakeTone(const QString& path, double seconds)
{
    QStringList arguments = CommonStart();
    arguments << ToneInput(seconds) << path;
    return RunTool(QStringLiteral("ffmpeg"), arguments) && QFileInfo(path).size() > 0;
}

bool MakeJpegFrames(const QString& folder, int count, int width, int height)
{
    // The source has no duration and would run for ever; -frames:v ends it. FFmpeg does not create
    // the folder, so it must exist. The %06d is FFmpeg's own marker and stays outside the text
    // that arg() fills.
    QStringList arguments = CommonStart();
    arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
              << QStringLiteral("testsrc2=size=%1x%2:rate=25").arg(WholeText(width), WholeText(height))
              << QStringLiteral("-frames:v") << WholeText(count) << QStringLiteral("-q:v") << QStringLiteral("2")
              << folder + QStringLiteral("/%06d.jpg");
    return RunTool(QStringLiteral("ffmpeg"), arguments);
}

int CountVideoFrames(const QString& path)
{
    // Counts packets without decoding them, which is quick. csv=p=0 leaves the bare number, such
    // as "25"; without a video stream there is no number to read, so toInt() fails and the result
    // is -1.
    QByteArray output;
    if (!RunTool(QStringLiteral("ffprobe"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_packets"),
                  QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                  QStringLiteral("stream=nb_read_packets"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), path},
                 &output))
        return -1;
    bool ok = false;
    const int frames = QString::fromUtf8(output).trimmed().toInt(&ok);
    return ok ? frames : -1;
}

ProbedMedia ProbeMedia(const QString& path)
{
    QByteArray json;
    ProbedMedia result;
    if (!RunTool(QStringLiteral("ffprobe"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                  QStringLiteral("format=duration:stream=codec_type,codec_name,profile,pix_fmt,width,height,"
                                 "r_frame_rate,bit_rate,sample_aspect_ratio:stream_side_data=rotation"),
                  QStringLiteral("-of"), QStringLiteral("json"), path},
                 &json))
        return result;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    result.ok = !root.isEmpty();
    // ffprobe writes durations, time stamps and bit rates as JSON strings, but width and height as
    // numbers, hence the two ways of reading. A missing field becomes 0 or empty text.
    result.duration = root.value(u"format").toObject().value(u"duration").toString().toDouble();
    bool videoSeen = false;
    for (const QJsonValue& value : root.value(u"streams").toArray()) {
        const QJsonObject stream = value.toObject();
        const QString kind = stream.value(u"codec_type").toString();
        // hasAudio() looks at streamKinds, so this test must run before the kind is appended;
        // otherwise the first audio stream would already count as seen.
        if (kind == u"audio" && !result.hasAudio()) {
            result.audioBitRate = stream.value(u"bit_rate").toString().toLongLong();
            result.audioCodec = stream.value(u"codec_name").toString();
        }
        result.streamKinds << kind;
        if (kind != u"video" || videoSeen)
            continue;
        videoSeen = true;
        result.width = stream.value(u"width").toInt();
        result.height = stream.value(u"height").toInt();
        result.frameRate = RateValue(stream.value(u"r_frame_rate").toString());
        result.videoBitRate = stream.value(u"bit_rate").toString().toLongLong();
        result.videoCodec = stream.value(u"codec_name").toString();
        result.videoProfile = stream.value(u"profile").toString();
        result.pixelFormat = stream.value(u"pix_fmt").toString();
        result.sampleAspectRatio = stream.value(u"sample_aspect_ratio").toString();
        // Side data can hold entries of other kinds, so only one with a rotation sets the field;
        // without any it stays 0.
        for (const QJsonValue& sideData : stream.value(u"side_data_list").toArray())
            if (sideData.toObject().contains(u"rotation"))
                result.rotation = sideData.toObject().value(u"rotation").toInt();
    }
    return result;
}

double DecodedSoundSeconds(const QString& path)
{
    // Mono at 8000 Hz keeps the piped data small. Each sample takes two bytes, so 32000 bytes are
    // 16000 samples, or 2 seconds. A file without sound fails at -map 0:a:0 and gives -1.
    constexpr int kRate = 8000;
    QByteArray samples;
    if (!RunTool(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-vn"),
                  QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-ac"), QStringLiteral("1"),
                  QStringLiteral("-ar"), WholeText(kRate), QStringLiteral("-f"), QStringLiteral("s16le"),
                  QStringLiteral("-")},
                 &samples))
        return -1;
    return static_cast<double>(samples.size()) / 2 / kRate;
}

double SoundOnsetSeconds(const QString& path)
{
    QByteArray json;
    if (!RunTool(QStringLiteral("ffprobe"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                  QStringLiteral("format=start_time:stream=codec_type,start_time"), QStringLiteral("-of"),
                  QStringLiteral("json"), path},
                 &json))
        return -1;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const double fileStart = root.value(u"format").toObject().value(u"start_time").toString().toDouble();
    // A file without a video stream is measured from its own start.
    double pictureStart = fileStart;
    for (const QJsonValue& stream : root.value(u"streams").toArray())
        if (stream.toObject().value(u"codec_type").toString() == u"video") {
            pictureStart = stream.toObject().value(u"start_time").toString().toDouble();
            break;
        }
    // The sound decoded from the file's first time stamp on, silence in front of a late start.
    constexpr int kRate = 8000;
    // first_pts=0 pads a late sound with silence, so a sample's index divided by the rate is its
    // time since the file's start.
    QByteArray samples;
    if (!RunTool(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-vn"),
                  QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-af"),
                  QStringLiteral("aresample=async=1:first_pts=0"), QStringLiteral("-ac"), QStringLiteral("1"),
                  QStringLiteral("-ar"), WholeText(kRate), QStringLiteral("-f"), QStringLiteral("s16le"),
                  QStringLiteral("-")},
                 &samples))
        return -1;
    const auto* values = reinterpret_cast<const qint16*>(samples.constData());
    const qsizetype count = samples.size() / 2;
    // The threshold is about 3 % of full scale, so faint coding noise is not taken for the tone.
    // With a file start of 10, a picture start of 10.5 and the first loud sample at 12000, the
    // result is 1.5 - 0.5 = 1 second.
    for (qsizetype i = 0; i < count; ++i)
        if (std::abs(values[i]) > 1000)
            return static_cast<double>(i) / kRate - (pictureStart - fileStart);
    return -1;
}

QImage DecodeFrame(const QString& path, double seconds)
{
    // In front of -i, -ss seeks in the input, so a late frame does not need everything before it
    // decoded.
    return DecodedPicture({QStringLiteral("-ss"), DoubleText(seconds), QStringLiteral("-i"), path});
}

QImage DecodeFrameNumber(const QString& path, int number)
{
    // The backslash keeps the comma inside eq() from ending the filter: number 75 gives
    // select=eq(n\,75). Decoding runs from the file's start; a number past the end yields no
    // picture, so the result is null.
    return DecodedPicture({QStringLiteral("-i"), path, QStringLiteral("-vf"),
                           QStringLiteral("select=eq(n\\,") + WholeText(number) + QLatin1Char(')')});
}

QImage FilteredBlackFrame(const QString& filterGraph, int width, int height)
{
    // 0.04 seconds is one frame at the source's default 25 frames per second.
    const QString source = QStringLiteral("color=black:s=") + WholeText(width) + QLatin1Char('x')
                           + WholeText(height) + QStringLiteral(":d=0.04");
    QByteArray png;
    if (!RunTool(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), source, QStringLiteral("-vf"), filterGraph, QStringLiteral("-frames:v"),
                  QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("image2pipe"), QStringLiteral("-vcodec"),
                  QStringLiteral("png"), QStringLiteral("-")},
                 &png))
        return {};
    return QImage::fromData(png, "PNG");
}

double MeanGreyDifference(const QImage& a, const QImage& b)
{
    // A null b needs no test of its own, since its empty size differs from that of any real a. The
    // early return also keeps the division below from meeting zero pixels.
    if (a.isNull() || a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

bool ColoursNear(const QColor& a, const QColor& b, int tolerance)
{
    // The three differences are added up: 20, 30 and 15 make 65 and fail a tolerance of 60, though
    // each alone is below it. Alpha is ignored.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
           <= tolerance;
}

} // namespace vantrel
