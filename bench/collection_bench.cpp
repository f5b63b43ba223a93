// File collection through the real window against the three media probes of the same files.
// Copies one clip into folders of 250, 1,000 and 2,000 files, then, in one run: the three probes
// of the 1,000 files, the folder scan (CmdReadFiles) and the open dialog (CmdAdd, answered by a
// scripted dialog) of each folder, and a scan of 1,000 files stopped half-way through the stop
// button. Prints the time per file, the ratio of each collection to the probes, the longest
// time the window could not handle its events, how often the grid was drawn, and how long the
// stop took to end the collection. Targets: the 1,000-file collections take at most 1.2 times
// the probes, the cost per file stays flat from 250 to 2,000 files (2,000 at most 1.2 times
// 250), and the stop ends the collection within 100 ms.
//
// Usage: collection_bench CLIP [rounds, default 3]

#include "support/scripted_dialogs.h"
#include "services/source_file_row.h"
#include "unseen_by_probes.h"
#include "window/controls/own_state.h"
#include "window/form1.h"
#include "window/startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

using namespace vantrel;

const QList<int> kCounts = {250, 1000, 2000};
constexpr int kCompared = 1000;

QString FileName(int i)
{
    return QStringLiteral("clip%1.mp4").arg(i, 4, 10, QChar(u'0'));
}

bool CopyClips(const QString& clip, const QString& folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!QFile::copy(clip, folder + u'/' + FileName(i)))
            return false;
    }
    return true;
}

// The longest time between two turns of the event loop, seen by a timer that asks for a turn
// every 5 ms; and how often the grid or the path list (merge mode) was drawn.
class Liveness : public QObject {
public:
    explicit Liveness(std::initializer_list<QWidget*> views)
    {
        for (QWidget* view : views)
            view->installEventFilter(this);
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] {
            longestGap_ = std::max(longestGap_, sinceTick_.restart());
        });
    }
    void Start()
    {
        longestGap_ = 0;
        paints_ = 0;
        sinceTick_.start();
        timer_.start();
    }
    void Stop() { timer_.stop(); }
    qint64 LongestGapMs() const { return longestGap_; }
    int Paints() const { return paints_; }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints_;
        return false;
    }

    QTimer timer_;
    QElapsedTimer sinceTick_;
    qint64 longestGap_ = 0;
    int paints_ = 0;
};

struct Collected {
    double seconds = 0;
    qint64 longestGapMs = 0;
    int paints = 0;
    int rows = 0;
};

class Bench {
public:
    Bench(const QString& root)
        : root_(root), form_(FormFolders{root + "/program/", root + "/data/", root + "/"}),
          liveness_({form_.ui.MSF->viewport(), form_.ui.List2->viewport()})
    {
        form_.state.VideoFilterPatterns = VideoFilterPatternText();
        form_.show();
        QCoreApplication::processEvents();
    }

    // Merge mode shows the path list in the grid's place.
    void ShowPathList() { form_.ui.OptMerger->SetValue(true); }

    QString Folder(int count) const { return root_ + QStringLiteral("/clips%1").arg(count); }

    // Every file of the folder is parsed again by the next probes or collection.
    void MakeFolderUnseen(int count)
    {
        for (int i = 0; i < count; ++i)
            MakeUnseenByTheProbes(Folder(count) + u'/' + FileName(i));
    }

    double ProbeSeconds(int count)
    {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i)
            ProbeSourceFacts(Folder(count) + u'/' + FileName(i));
        return clock.nsecsElapsed() / 1e9;
    }

    Collected Scan(int count)
    {
        return Collect([&] {
            form_.ui.LInDir->SetCaption(Folder(count) + u'/');
            form_.ui.CmdReadFiles->setEnabled(true);
            form_.ui.CmdReadFiles->Press();
        });
    }

    Collected Choose(int count)
    {
        QString answer = Folder(count);
        for (int i = 0; i < count; ++i)
            answer += QChar(u'\0') + FileName(i);
        return Collect([&] {
            scripted_.dialogs.openFileAnswers.enqueue(answer);
            form_.ui.CmdAdd->Press();
        });
    }

    // A scan whose stop button is pressed (and its question answered with OK) after `afterMs`:
    // the time from the press until the collection has ended.
    double StopSeconds(int count, int afterMs)
    {
        QElapsedTimer sinceStop;
        QTimer::singleShot(afterMs, &form_, [&] {
            scripted_.dialogs.messageAnswers.enqueue(MessageAnswer::Ok);
            sinceStop.start();
            form_.ui.CmdStop->Press();
        });
        Scan(count);
        return sinceStop.isValid() ? sinceStop.nsecsElapsed() / 1e9 : -1;
    }

private:
    template <typename Press>
    Collected Collect(Press press)
    {
        Clear();
        liveness_.Start();
        QElapsedTimer clock;
        clock.start();
        press();
        Collected result;
        result.seconds = clock.nsecsElapsed() / 1e9;
        liveness_.Stop();
        result.longestGapMs = liveness_.LongestGapMs();
        result.paints = liveness_.Paints();
        result.rows = form_.ui.MSF->Rows() - 1;
        return result;
    }

    void Clear()
    {
        form_.ui.MSF->SetRows(1);
        form_.ui.List2->Clear();
        scripted_.dialogs.messages.clear();
        QCoreApplication::processEvents();
    }

    QString root_;
    ScopedScriptedDialogs scripted_;
    Form1 form_;
    Liveness liveness_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: collection_bench CLIP [rounds]\n";
        return 2;
    }
    const QString clip = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QTemporaryDir root;
    Bench bench(root.path());
    for (int count : kCounts) {
        if (!CopyClips(clip, bench.Folder(count), count)) {
            out << "could not copy the clip into " << bench.Folder(count) << "\n";
            return 2;
        }
    }
    for (int count : kCounts)
        bench.ProbeSeconds(count); // reads every file once, so every side finds it in the system's cache

    // Each collection is timed right after the probes of the same files, best of the rounds for
    // both, so that a change of the machine's load between them does not count as their ratio.
    bool met = true;
    out << "| way | files | probes | collection | per file | to probes | longest gap | drawn |\n";
    out << "|---|---|---|---|---|---|---|---|\n";
    struct Way {
        const char* name;
        bool scan;
        bool pathList;
    };
    for (const Way& way : {Way{"folder scan", true, false}, Way{"open dialog", false, false},
                           Way{"open dialog, merge mode", false, true}}) {
        if (way.pathList)
            bench.ShowPathList();
        QList<double> perFile;
        for (int count : kCounts) {
            double probes = 0;
            Collected best;
            for (int r = 0; r < rounds; ++r) {
                // Both sides parse every file, whatever the probes kept from before.
                bench.MakeFolderUnseen(count);
                const double p = bench.ProbeSeconds(count);
                bench.MakeFolderUnseen(count);
                const Collected c = way.scan ? bench.Scan(count) : bench.Choose(count);
                if (r == 0 || p < probes)
                    probes = p;
                if (r == 0 || c.seconds < best.seconds)
                    best = c;
            }
            const double ratio = best.seconds / probes;
            out << QStringLiteral("| %1 | %2 | %3 s | %4 s | %5 ms | %6 | %7 ms | %8 |\n")
                       .arg(QString::fromLatin1(way.name))
                       .arg(best.rows)
                       .arg(probes, 0, 'f', 2)
                       .arg(best.seconds, 0, 'f', 2)
                       .arg(best.seconds * 1000 / count, 0, 'f', 2)
                       .arg(ratio, 0, 'f', 2)
                       .arg(best.longestGapMs)
                       .arg(best.paints);
            out.flush();
            perFile << best.seconds / count;
            if (best.rows != count || (count == kCompared && ratio > 1.2))
                met = false;
        }
        if (perFile.last() > 1.2 * perFile.first())
            met = false;
    }

    double slowestStop = 0;
    for (int r = 0; r < rounds; ++r)
        slowestStop = std::max(slowestStop, bench.StopSeconds(kCompared, 1000));
    out << QStringLiteral("stop pressed 1 s into a %1-file scan: the collection ended %2 ms later "
                          "(slowest of %3)\n")
               .arg(kCompared)
               .arg(slowestStop * 1000, 0, 'f', 1)
               .arg(rounds);
    if (slowestStop < 0 || slowestStop > 0.1)
        met = false;

    out << (met ? "targets met\n" : "TARGET MISSED\n");
    return met ? 0 : 1;
}
