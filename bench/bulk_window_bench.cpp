// The bulk window over a big list, offscreen, in one process: from opening
// the file to every row looked up and shown, the peak resident memory of
// the whole program (this process and the web engine's), and exports of
// the same rows to .xlsx and .csv. Prints one JSON object.
//   kelvarin-bulk-window-bench LIST OUT_DIR [--no-export]
#include "application.h"
#include "bulk_window.h"
#include "desktop.h"
#include "table_source.h"
#include "web_engine_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace {

// The save dialog answered with the path the run asks for; no other box
// is expected.
class AnsweringDesktop final : public kelvarin::platform::Desktop {
public:
    QString path;

    kelvarin::platform::MessageAnswer ShowMessageBox(
        QWidget*, const kelvarin::platform::MessageBoxRequest& request) override
    {
        std::fprintf(stderr, "box: %s\n", request.text.toUtf8().constData());
        return kelvarin::platform::MessageAnswer::Ok;
    }
    std::optional<kelvarin::platform::SaveDialogChoice> RunSaveDialog(
        QWidget*, const kelvarin::platform::SaveDialogRequest&) override
    {
        return kelvarin::platform::SaveDialogChoice{path, 0};
    }
    bool ShellOpen(const QString&) override { return false; }
};

void WaitWhileBusy(const kelvarin::bulk::BulkWindow& window)
{
    while (window.Busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A field in kB of /proc/PID/FILE ("status", "smaps_rollup"); 0 when absent.
long long ProcKilobytes(const QString& pid, const char* file, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid, QString::fromLatin1(file)));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').front().toLongLong();
    return 0;
}

// This process and every process it started (the web engine's).
std::set<QString> ProgramProcesses()
{
    std::map<QString, QString> parentOf;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> after = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1)
            parentOf[pid] = QString::fromLatin1(after[1]);
    }
    std::set<QString> ours = {QString::number(QCoreApplication::applicationPid())};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, parent] : parentOf)
            if (ours.count(parent) && ours.insert(pid).second)
                grew = true;
    }
    return ours;
}

// Each process's own peak resident memory, added up, in MB: pages that
// several share (the web engine's library) count once for each.
double SummedPeakMegabytes()
{
    long long kilobytes = 0;
    for (const QString& pid : ProgramProcesses())
        kilobytes += ProcKilobytes(pid, "status", "VmHWM");
    return static_cast<double>(kilobytes) / 1024.0;
}

// The program's resident memory now, in MB, a shared page counted once in
// all: each process's proportional set size, added up; without this
// process's own when `othersOnly`.
double ProportionalMegabytes(bool othersOnly = false)
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    long long kilobytes = 0;
    for (const QString& pid : ProgramProcesses())
        if (!othersOnly || pid != self)
            kilobytes += ProcKilobytes(pid, "smaps_rollup", "Pss");
    return static_cast<double>(kilobytes) / 1024.0;
}

double SecondsOf(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LIST OUT_DIR [--no-export]\n", argv[0]);
        return 2;
    }
    const bool exports = argc < 4 || std::strcmp(argv[3], "--no-export") != 0;
    kelvarin::PrepareWebEngine();
    kelvarin::platform::Application application(argc, argv);
    AnsweringDesktop desktop;
    kelvarin::platform::InstallDesktop(&desktop);
    const kelvarin::TableSource tables;
    const QString list = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);

    auto window = std::make_unique<kelvarin::bulk::BulkWindow>(tables, true);
    window->show();
    QElapsedTimer opened;
    opened.start();
    window->OpenFile(list);
    WaitWhileBusy(*window);
    const double shownSeconds = SecondsOf(opened);
    const int rows = window->Model() ? window->Model()->rowCount() : 0;
    const double shownPss = ProportionalMegabytes();

    std::printf("{\"rows\": %d, \"open to all rows shown s\": %.2f", rows, shownSeconds);
    if (exports) {
        for (const char* name : {"out.xlsx", "out.csv"}) {
            desktop.path = QDir(out).filePath(QString::fromLatin1(name));
            QFile::remove(desktop.path);
            QElapsedTimer exported;
            exported.start();
            window->Export();
            WaitWhileBusy(*window);
            std::printf(", \"export %s s\": %.2f, \"%s MB\": %.1f", name + 4, SecondsOf(exported),
                        name + 4, static_cast<double>(QFile(desktop.path).size()) / 1e6);
        }
    }
    const double processPeak =
        static_cast<double>(ProcKilobytes(QStringLiteral("self"), "status", "VmHWM")) / 1024.0;
    // PSS is read at two moments, not as a peak: this process's peak with the
    // web engine's processes' share beside it bounds the whole program's.
    std::printf(
        ", \"peak RSS of this process MB\": %.1f, \"PSS of the whole program, rows shown MB\": "
        "%.1f, \"PSS of the whole program at the end MB\": %.1f, \"peak RSS of this process "
        "and PSS of the others MB\": %.1f, \"peak RSS of each process, added up MB\": %.1f}\n",
        processPeak, shownPss, ProportionalMegabytes(), processPeak + ProportionalMegabytes(true),
        SummedPeakMegabytes());
    window.reset();
    kelvarin::platform::InstallDesktop(nullptr);
    return rows > 0 ? 0 : 1;
}
