// The cause a failed tool job's log gives, from the ends of FFmpeg 5.1's own logs.

#include "services/tool_report.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <csignal>

namespace vantrel {
namespace {

// Feeds tables of sample logs to two functions and compares the Chinese cause each returns.
// CauseFromToolLog has only the log bytes to go by, while EndedToolCause also gets the signal and
// exit code of a tool that was ended. Both must prefer a failure the user can act on, such as a
// full disk, over whatever stands last in the log. The rows are independent, and a failing one is
// named by its first field.
TEST(ToolReportTest, TheToolsLastWordsBecomeTheCause)
{
    // Each progress report ends in a carriage return, not a newline, so splitting at newlines
    // alone would glue the reports to the message that follows them.
    const QByteArray progress = "frame=   12 fps=0.0 q=28.0 size=       0kB time=00:00:00.40 bitrate=   0.0kbits/s\r"
                                "frame=   25 fps=0.0 q=28.0 size=     256kB time=00:00:01.00 bitrate=2097.2kbits/s\r";
    const struct {
        const char* name;
        // The telling line is seldom the last: in the disk-full row three lines follow it, and the
        // drawtext row must pass over "Conversion failed!" and the stream totals.
        QByteArray log;
        // Empty when the log offers nothing to quote. The long path shows the cut: "/o/" and 197
        // letters make 200 characters, then the ellipsis.
        QString cause;
    } cases[] = {
        {"disk full",
         progress + "Could not write header for output file #0 (incorrect codec parameters ?): No space left on device\n"
                    "Error initializing output stream 0:0 -- \n"
                    "[aac @ 0x55a35164b000] Qavg: 100.342\n"
                    "[aac @ 0x55a35164b000] 2 frames left in the queue on closing\nConversion failed!\n",
         "磁盘空间已满"},
        {"out of memory",
         "[h264 @ 0x5648aa349500] get_buffer() failed\nError while filtering: Cannot allocate memory\n"
         "Failed to inject frame into filter network: Cannot allocate memory\n"
         "Error while processing the decoded data for stream #0:0\nConversion failed!\n",
         "内存不足"},
        {"no such file", "  libpostproc    56.  6.100 / 56.  6.100\n/s/Merg/Tmp.mp3: No such file or directory\n",
         "找不到文件：/s/Merg/Tmp.mp3"},
        {"name too long", "      vendor_id       : [0][0][0][0]\n/o/" + QByteArray(300, 'a') + ".mp4: File name too long\n",
         "文件名过长：/o/" + QString(197, 'a') + "…"},
        {"another error: its line as written",
         "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'in.mp4':\n"
         "[Parsed_drawtext_0 @ 0x5581] Cannot find a valid font for the family Sans\n"
         "[AVFilterGraph @ 0x5580] Error initializing filter 'drawtext' with args 'text=A'\n"
         "Error reinitializing filters!\nFailed to inject frame into filter network: Invalid argument\n"
         "Error while processing the decoded data for stream #0:0\n"
         "video:0kB audio:0kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: unknown\n"
         "Conversion failed!\n",
         "媒体工具报告：Error while processing the decoded data for stream #0:0"},
        {"no error word: the last line that is no progress", progress + "args: fail in put.mp4\n" + progress,
         "媒体工具报告：args: fail in put.mp4"},
        {"nothing written", "", ""},
        {"progress only", progress, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CauseFromToolLog(c.log), c.cause) << c.name;
}

// A tool ended from outside: what it logged last is not why it ended.
TEST(ToolReportTest, AnEndedToolIsSaidToBeEndedUnlessItsLogNamesAFailureToActOn)
{
    const QByteArray header = "  encoder         : Lavc59.37.100 libx264\n      vendor_id       : [0][0][0][0]\n";
    // Contains "invalid" and stands last in its logs, yet it must not be given as the cause.
    const QByteArray dtsWarning =
        "[mp4 @ 0x5601] Application provided invalid, non monotonically increasing dts to muxer in stream 0: 5 >= 5\n";
    const struct {
        const char* name;
        QByteArray log;
        // 0 stands for no signal. 77 is above Linux's signal numbers, so the number itself is
        // printed.
        int signal;
        // -1 stands for no exit code. 139 is reported as a crash (128 + 11, the shell's form for
        // SIGSEGV); with 255 the signal is read from the log's "received signal 15".
        int exitCode;
        QString cause;
    } cases[] = {
        {"a file-size limit", header, SIGXFSZ, -1, "媒体工具被系统终止（信号SIGXFSZ）"},
        {"killed, a warning last", header + dtsWarning, SIGKILL, -1, "媒体工具被系统终止（信号SIGKILL）"},
        {"a program that reports its tool's crash", header + dtsWarning, 0, 139, "媒体工具异常退出（退出码139）"},
        {"FFmpeg ended by a signal it caught", header + "Exiting normally, received signal 15.\n", 0, 255,
         "媒体工具被系统终止（信号SIGTERM）"},
        {"a full disk before the end", header + "av_interleaved_write_frame(): No space left on device\n", SIGKILL, -1,
         "磁盘空间已满"},
        {"collected elsewhere: nothing known", QByteArray(), 0, -1, "媒体工具被系统终止"},
        {"a signal without a name", QByteArray(), 77, -1, "媒体工具被系统终止（信号77）"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndedToolCause(c.log, c.signal, c.exitCode), c.cause) << c.name;
}

} // namespace
} // namespace vantrel
