// Saves every file kind under a failing disk: the shim fails the Nth write, sync, close or rename
// on files of a scratch folder, for N = 1, 2, ... until a save runs without meeting the fault.
// After every failure the writer reports, the previous file must be byte for byte what it was;
// a save that reports success must have written exactly the new bytes.
#include "platform/profile.h"
#include "platform/savebackup.h"
#include "savekinds.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct FaultMode
{
    const char *name;
    const char *calls;
    const char *mode;
    int err = ENOSPC;
    // What the runtime calls that errno: the text a list, control-sum or default list save shows.
    const char *runtimeText = "Disk full";
    // The call comes after the new file took the old one's place: a failure is reported, and the
    // file holds the new bytes.
    bool afterRename = false;
    // Every write of more bytes is cut to this many (0: none is). Such a case saves generation 3
    // over 2, both large, so that the previous file's copy is cut too.
    long cap = 0;
};

const char *const kWrites = "write,writev,pwrite";
const char *const kRenames = "rename,renameat,renameat2";

const FaultMode kModes[] = {
    { "write_once", kWrites, "once" },
    { "write_always", kWrites, "always" },
    { "write_short", kWrites, "short" },
    { "write_eio", kWrites, "always", EIO, "I/O error 5" },
    { "fsync_once", "fsync", "once" },
    { "fsync_always", "fsync", "always" },
    { "fsync_eio", "fsync", "once", EIO, "I/O error 5" },
    { "fsyncdir_once", "fsyncdir", "once", ENOSPC, "Disk full", true },
    { "fsyncdir_eio", "fsyncdir", "always", EIO, "I/O error 5", true },
    { "close_once", "close", "once" },
    { "close_always", "close", "always" },
    { "close_eio", "close", "always", EIO, "I/O error 5" },
    { "rename_once", kRenames, "once" },
    { "rename_always", kRenames, "always" },
    { "rename_eacces", kRenames, "always", EACCES, "File access denied" },
};

// Far above the calls any of these saves makes; reaching it means the counting is broken.
constexpr int kMaxFaults = 5000;

struct SaveRun
{
    int exitCode = -1;
    QString output;
    long calls = -1;
    long injected = -1;
    long capped = -1;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A PDF carries its creation time and a random document id; everything else must match.
QByteArray comparable(const QString &kind, QByteArray bytes)
{
    if (kind != QLatin1String("pdf") && kind != QLatin1String("printfile"))
        return bytes;
    static const QRegularExpression volatileParts(
        QStringLiteral("/CreationDate \\([^)]*\\)|/ModDate \\([^)]*\\)|/ID \\[[^\\]]*\\]"));
    return QString::fromLatin1(bytes).remove(volatileParts).toLatin1();
}

SaveRun runSave(const QString &kind, const QString &folder, int gen, const FaultMode *fault, int n)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString report = folder + QStringLiteral(".report");
    QFile::remove(report);
    if (fault) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAULT_SHIM));
        env.insert(QStringLiteral("VEDOM_FAULT_DIR"), folder);
        env.insert(QStringLiteral("VEDOM_FAULT_CALLS"), QString::fromLatin1(fault->calls));
        env.insert(QStringLiteral("VEDOM_FAULT_MODE"), QString::fromLatin1(fault->mode));
        env.insert(QStringLiteral("VEDOM_FAULT_N"), QString::number(n));
        env.insert(QStringLiteral("VEDOM_FAULT_ERRNO"), QString::number(fault->err));
        env.insert(QStringLiteral("VEDOM_FAULT_REPORT"), report);
        if (fault->cap > 0)
            env.insert(QStringLiteral("VEDOM_FAULT_CAP"), QString::number(fault->cap));
        // Under the sanitizer build the shim stands before the ASan runtime; the options the
        // sanitizer run set stay in force.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   asan + (asan.isEmpty() ? "" : ":")
                       + QStringLiteral("detect_leaks=0:verify_asan_link_order=0"));
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(FAULT_SAVE), { kind, folder, QString::number(gen) });
    SaveRun run;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        QFile::remove(report);
        run.output = QStringLiteral("hung");
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = QString::fromUtf8(p.readAllStandardOutput());
    if (fault) {
        const QByteArray line = readAll(report);
        // The report sits beside the run's folder, outside the temporary folder that is removed.
        QFile::remove(report);
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("capped=(\\d+) calls=(\\d+) injected=(\\d+)"))
                  .match(QString::fromLatin1(line));
        if (m.hasMatch()) {
            run.capped = m.captured(1).toLong();
            run.calls = m.captured(2).toLong();
            run.injected = m.captured(3).toLong();
        }
    }
    return run;
}

void PrintTo(const FaultMode &mode, std::ostream *os)
{
    *os << mode.name;
}

class SaveUnderFaults : public ::testing::TestWithParam<std::tuple<std::string, FaultMode>>
{
};

// The copy a failed in-place save kept, as its message names it; empty when it names none.
QString backupNamedIn(const QString &output)
{
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("Прежнее содержимое файла сохранено в «(.*)»$"))
              .match(output);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Saves generation 2 over generation 1 (3 over 2 when writes are cut) with the Nth call failing,
// N = 1, 2, ... In place (the
// file has a second name, so it is overwritten where it stands) a failure may leave the file cut
// only if its message names a backup copy that holds the old bytes.
void checkUnderFaults(const QString &kind, const FaultMode &mode, bool inPlace)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString dir = QDir(scratch.path()).canonicalPath() + QStringLiteral("/disk");
    const QString clean = QDir(scratch.path()).canonicalPath() + QStringLiteral("/clean");
    ASSERT_TRUE(QDir().mkpath(dir) && QDir().mkpath(clean));
    const QString file = dir + QLatin1Char('/') + faults::fileNameFor(kind);
    const QString second = dir + QStringLiteral("/second");

    // The previous file, and the bytes a good save of the next generation writes.
    if (kind == QLatin1String("settings")) {
        writeAll(file, faults::settingsFileBefore());
        writeAll(clean + QStringLiteral("/vedom.ini"), faults::settingsFileBefore());
    }
    const int from = mode.cap > 0 ? 2 : 1, to = from + 1;
    ASSERT_EQ(runSave(kind, dir, from, nullptr, 0).exitCode, 0);
    const QByteArray before = readAll(file);
    ASSERT_EQ(runSave(kind, clean, from, nullptr, 0).exitCode, 0);
    ASSERT_EQ(runSave(kind, clean, to, nullptr, 0).exitCode, 0);
    const QByteArray after
        = comparable(kind, readAll(clean + QLatin1Char('/') + faults::fileNameFor(kind)));
    ASSERT_NE(comparable(kind, before), after);
    QStringList expectedEntries { faults::fileNameFor(kind) };
    if (inPlace) {
        ASSERT_EQ(
            ::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()), 0);
        expectedEntries.append(QStringLiteral("second"));
        expectedEntries.sort();
    }

    int faults = 0, failures = 0, kept = 0;
    long calls = 0, capped = 0;
    for (int n = 1;; ++n) {
        ASSERT_LT(n, kMaxFaults);
        writeAll(file, before); // in place: the second name sees it too
        const SaveRun run = runSave(kind, dir, to, &mode, n);
        SCOPED_TRACE(QStringLiteral("N=%1: exit %2, \"%3\"")
                         .arg(n)
                         .arg(run.exitCode)
                         .arg(run.output)
                         .toStdString());
        ASSERT_GE(run.injected, 0) << "the shim wrote no report";
        capped += run.capped;
        const QByteArray now = readAll(file);
        const QString copy = backupNamedIn(run.output);
        if (run.exitCode == 0) {
            EXPECT_EQ(comparable(kind, now), after) << "success reported with wrong bytes";
        } else {
            ASSERT_EQ(run.exitCode, 3) << "the save crashed or hung";
            ++failures;
            EXPECT_GT(run.injected, 0) << "a failure without a fault";
            if (mode.afterRename && !inPlace) {
                EXPECT_EQ(comparable(kind, now), after) << "the rename was undone";
            } else if (now != before) {
                ASSERT_TRUE(inPlace) << "the previous file was changed";
                EXPECT_FALSE(copy.isEmpty()) << "the file was cut and no copy named";
                EXPECT_EQ(readAll(copy), before) << "the named copy is not the previous file";
                ++kept;
            }
            EXPECT_FALSE(run.output.isEmpty());
            EXPECT_FALSE(run.output.contains(QLatin1String("Unknown error")))
                << "the error of the failing call was lost";
            QString text = run.output;
            if (!copy.isEmpty())
                text = text.left(text.indexOf(QStringLiteral(". Прежнее содержимое")));
            if (kind == QLatin1String("settings"))
                EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to write to ") + file));
            else if (kind == QLatin1String("list") || kind == QLatin1String("checksum")
                     || kind == QLatin1String("default"))
                EXPECT_EQ(text, QString::fromLatin1(mode.runtimeText));
        }
        if (inPlace) {
            EXPECT_EQ(readAll(second), now) << "the second name no longer sees the file";
            if (!copy.isEmpty())
                QFile::remove(copy);
            takeInterruptedSaves();
        }
        // Nothing but the file itself (and its second name) may be left in the folder.
        EXPECT_EQ(
            QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            expectedEntries);
        if (::testing::Test::HasFailure())
            return;
        if (run.injected == 0) {
            ASSERT_EQ(run.exitCode, 0);
            calls = run.calls;
            break;
        }
        faults += int(run.injected);
    }
    // A case whose fault never happened, or whose call is never seen, proves nothing.
    EXPECT_GT(calls, 0) << "the shim saw none of the calls " << mode.calls;
    EXPECT_GT(faults, 0) << "no fault was injected";
    EXPECT_GT(failures, 0) << "no save failed under the fault";
    if (mode.cap > 0)
        EXPECT_GT(capped, 0) << "no write was cut to " << mode.cap << " bytes";
    std::printf("FAULTS kind=%s mode=%s%s calls=%ld injected=%d failures=%d kept-in-copy=%d\n",
                qPrintable(kind), mode.name, inPlace ? " in-place" : "", calls, faults, failures,
                kept);
    ::testing::Test::RecordProperty("injected", faults);
}

TEST_P(SaveUnderFaults, keepsThePreviousFileOrWritesTheNewOne)
{
    checkUnderFaults(QString::fromStdString(std::get<0>(GetParam())), std::get<1>(GetParam()),
                     false);
}

class SaveInPlaceUnderFaults : public SaveUnderFaults
{
};

TEST_P(SaveInPlaceUnderFaults, keepsThePreviousFileOrNamesItsCopy)
{
    checkUnderFaults(QString::fromStdString(std::get<0>(GetParam())), std::get<1>(GetParam()),
                     true);
}

// The control: a bare QSaveFile under a failing write reports success over an empty file. The
// driver must see this as the loss it is, or its other cases prove nothing.
TEST(NaiveQSaveFile, reportsSuccessAfterItsFlushFailed)
{
    QTemporaryDir scratch;
    const QString dir = QDir(scratch.path()).canonicalPath();
    const QString file = dir + QLatin1Char('/') + faults::fileNameFor(QStringLiteral("naive"));
    ASSERT_EQ(runSave(QStringLiteral("naive"), dir, 1, nullptr, 0).exitCode, 0);
    const QByteArray before = readAll(file);
    const FaultMode writeOnce = kModes[0];
    const SaveRun run = runSave(QStringLiteral("naive"), dir, 2, &writeOnce, 1);
    EXPECT_EQ(run.injected, 1);
    EXPECT_EQ(run.exitCode, 0) << "Qt now reports the failed flush; this control is moot";
    const QByteArray now = readAll(file);
    EXPECT_EQ(now.size(), 0) << "the previous file of " << before.size() << " bytes is gone";
}

std::vector<std::string> kindNames()
{
    std::vector<std::string> names;
    for (const QString &kind : faults::saveKinds())
        names.push_back(kind.toStdString());
    return names;
}

std::string caseName(const ::testing::TestParamInfo<SaveUnderFaults::ParamType> &info)
{
    return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, SaveUnderFaults,
                         ::testing::Combine(::testing::ValuesIn(kindNames()),
                                            ::testing::ValuesIn(kModes)),
                         caseName);

// In place the file is synced before it is closed, and a failing close cannot take the written
// bytes back, so the close modes are not judged there.
std::vector<FaultMode> inPlaceModes()
{
    std::vector<FaultMode> modes;
    for (const FaultMode &m : kModes)
        if (std::strncmp(m.name, "close", 5) != 0)
            modes.push_back(m);
    return modes;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, SaveInPlaceUnderFaults,
                         ::testing::Combine(::testing::ValuesIn(kindNames()),
                                            ::testing::ValuesIn(inPlaceModes())),
                         caseName);

// Writes the system takes in part or not at all, on kinds large enough to be cut: a cut write is
// carried on where it stopped, a write that takes nothing is a full medium (whatever errno an
// earlier call left), and in place the previous file's copy and its putting back are whole.
const FaultMode kPartialWriteModes[] = {
    { "write_zero", kWrites, "zero", EINTR },
    { "fsync_capped", "fsync", "once", ENOSPC, "Disk full", false, 4096 },
};
const std::string kLargeKinds[] = { "list", "template", "prepared", "pdf" };

INSTANTIATE_TEST_SUITE_P(PartialWrites, SaveUnderFaults,
                         ::testing::Combine(::testing::ValuesIn(kLargeKinds),
                                            ::testing::ValuesIn(kPartialWriteModes)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(PartialWrites, SaveInPlaceUnderFaults,
                         ::testing::Combine(::testing::ValuesIn(kLargeKinds),
                                            ::testing::ValuesIn(kPartialWriteModes)),
                         caseName);

} // namespace

// Every start asks for interrupted saves; a folder sync may wait for the disk, so the state
// folder is synced when a record was taken from it, and only then.
TEST(InterruptedSaves, StateFolderIsSyncedOnlyWhenARecordIsTaken)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    const QString folder = state.path() + QStringLiteral("/vedom/backup");
    ASSERT_TRUE(QDir().mkpath(folder));
    const FaultMode countOnly { "count", "fsyncdir", "once" };

    const SaveRun nothing = runSave(QStringLiteral("interrupted"), folder, 0, &countOnly, 0);
    EXPECT_EQ(nothing.exitCode, 0);
    EXPECT_EQ(nothing.calls, 0);

    // A damaged record is told once and removed, which changes the folder.
    writeAll(folder + QStringLiteral("/x.rec"), QByteArray("/a\0/gone\0/b", 12));
    const SaveRun taken = runSave(QStringLiteral("interrupted"), folder, 0, &countOnly, 0);
    EXPECT_EQ(taken.exitCode, 0);
    EXPECT_EQ(taken.calls, 1);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/x.rec")));

    if (before.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", before);
}
