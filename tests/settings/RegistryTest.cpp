/*
 * Exercises Registry, which keeps registry-style keys and typed values in an ini file. Most tests
 * write through one object, let closeKey commit, and read through a second object on the same
 * path, so that the result has to come from disk. Between beginBatch and commitBatch the writes
 * stay pending in the object. Other tests prepare the file, its lock or leftover temporary files
 * by hand, or start several writer processes, to pin down what happens on damage and contention.
 * Problems met while reading collect in a shared list that takeSettingsProblems empties, so init
 * drains it first.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include "settings/Registry.h"
#include "settings/SettingsStore.h"

// Lets std::string values pass through the test data table, which stores them as Qt meta-types.
Q_DECLARE_METATYPE(std::string)

namespace {

// In the file, the segment after Software becomes the ini section and the rest becomes a prefix of
// the value name, as the hand-written contents in readErrors show.
const std::string key = "\\Software\\Quorvane\\Velmora\\2.0";

// The file is opened without text translation, so line ends and zero bytes reach the disk exactly
// as given.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// An unopenable file reads as empty, so comparing with expected content also fails when the file
// is missing.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Turns the outcome into a string, so success and failure can be compared in the same way. Other
// exception types pass through and fail the test.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ERegistryException& e) {
        return e.message();
    }
    return "no error";
}

} // namespace

class RegistryTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Path of the settings file for the current test or data row, set by init. The directory
    // around it is shared by the whole run.
    QString file;

private slots:
    void init() {
        QVERIFY(dir.isValid());
        // Data tag and function name together keep the rows apart, for example
        // "rplain.inistringRoundTrip". A test without data has an empty tag, so keys uses
        // "r.inikeys".
        file = dir.filePath(QString("r%1.ini").arg(QTest::currentDataTag()) +
                            QTest::currentTestFunction());
        QFile::remove(file);
        takeSettingsProblems();
    }

    void stringRoundTrip_data() {
        QTest::addColumn<std::string>("value");
        QTest::addColumn<std::string>("expected");
        QTest::newRow("empty") << std::string() << std::string();
        QTest::newRow("plain") << std::string("Default Account") << std::string("Default Account");
        QTest::newRow("utf8") << std::string("J\xc3\xbcrgen") << std::string("J\xc3\xbcrgen");
        // These bytes are not valid UTF-8, so a plain conversion to QString and back would lose
        // them.
        QTest::newRow("latin1 bytes")
            << std::string("J\xfcrgen \xff") << std::string("J\xfcrgen \xff");
        // Separators, quotes, escapes, line ends and a leading-bracket section all mean something
        // in an ini file and must come back as plain text.
        QTest::newRow("control and ini syntax") << std::string("a=b;c,d\r\n\t[x]\"q\" \\ %20 @x #")
                                                << std::string("a=b;c,d\r\n\t[x]\"q\" \\ %20 @x #");
        // Integers and binary data are stored with the prefixes "dword:" and "hex:". A string that
        // starts like one must keep its string type, which the getDataType check in the test
        // confirms.
        QTest::newRow("looks like integer")
            << std::string("dword:00000001") << std::string("dword:00000001");
        QTest::newRow("looks like binary") << std::string("hex:01,02") << std::string("hex:01,02");
        QTest::newRow("zero byte ends it") << std::string("ab\0cd", 5) << std::string("ab");
        QTest::newRow("blanks kept") << std::string("  x  ") << std::string("  x  ");
    }
    void stringRoundTrip() {
        QFETCH(std::string, value);
        QFETCH(std::string, expected);
        {
            Registry reg(file);
            reg.openKey(key, true);
            reg.writeString("s", value);
            reg.closeKey();
        }
        Registry reg(file);
        // With false as the second argument openKey does not create the key, so a true result
        // shows that the first object saved it.
        QVERIFY(reg.openKey(key, false));
        QCOMPARE(reg.getDataType("s"), RegDataType::rdString);
        QCOMPARE(reg.readString("s"), expected);
    }

    void typesStayApart() {
        // Holds a zero byte, a byte above 127 and a comma, which is also the separator in the
        // stored hex list. The length is given so that the zero byte does not end it.
        const std::string blob("\x01\x00\xff\x7f,", 5);
        {
            Registry reg(file);
            reg.openKey(key + "\\Accounts", true);
            reg.writeInteger("int", -2);
            reg.writeInteger("max", 2147483647);
            reg.writeBool("yes", true);
            reg.writeString("text", "5");
            reg.writeBinary("bin", blob);
            reg.writeBinary("empty", "");
            // An empty name is valid and stands for the key's own unnamed value. It must be listed
            // as "" and not appear under some other name.
            reg.writeString("", "2.4");
            reg.closeKey();
        }
        Registry reg(file);
        QVERIFY(reg.keyExists(key));
        QVERIFY(reg.openKey(key + "\\Accounts", false));
        QCOMPARE(reg.readInteger("int"), -2);
        QCOMPARE(reg.readInteger("max"), 2147483647);
        QCOMPARE(reg.readBool("yes"), true);
        QCOMPARE(reg.getDataType("text"), RegDataType::rdString);
        QCOMPARE(reg.getDataType("bin"), RegDataType::rdBinary);
        QCOMPARE(reg.readBinary("bin"), blob);
        QCOMPARE(reg.getDataSize("bin"), 5);
        QCOMPARE(reg.readBinary("empty"), std::string());
        QCOMPARE(reg.readString(""), std::string("2.4"));
        QVERIFY(!reg.valueExists("version"));
        auto names = reg.valueNames();
        // Sorted because the test does not rely on the order in which names are listed. The empty
        // name comes first.
        std::sort(names.begin(), names.end());
        QCOMPARE(names,
                 (std::vector<std::string>{"", "bin", "empty", "int", "max", "text", "yes"}));
    }

    // An integer needs exactly four bytes. Longer data such as "12345" fails while being fetched,
    // shorter data such as "5" or two hex bytes gives a read error, and text that cannot be
    // decoded after its prefix is expected to act like data that is too long. Reading a string
    // fails for any existing value of another type, but a missing one reads without error.
    void readErrors_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("integerError");
        QTest::addColumn<QString>("stringError");
        QTest::addColumn<int>("withDefault");
        // A null array marks the row where the value is not written at all, which isNull can tell
        // from an empty one.
        const QByteArray none;
        QTest::newRow("missing") << none << "Registration SRegGetDataFailed v"
                                 << "no error" << 7;
        QTest::newRow("integer") << QByteArray("dword:0000000c") << "no error"
                                 << "Registration read error v" << 12;
        QTest::newRow("short string") << QByteArray("5") << "Registration read error v"
                                      << "no error" << 7;
        QTest::newRow("long string") << QByteArray("12345") << "Registration SRegGetDataFailed v"
                                     << "no error" << 7;
        QTest::newRow("short binary") << QByteArray("hex:01,00") << "Registration read error v"
                                      << "Registration read error v" << 7;
        QTest::newRow("long binary")
            << QByteArray("hex:01,00,00,00,00") << "Registration SRegGetDataFailed v"
            << "Registration read error v" << 7;
        QTest::newRow("broken integer")
            << QByteArray("dword:xyz") << "Registration SRegGetDataFailed v"
            << "Registration read error v" << 7;
        QTest::newRow("broken binary") << QByteArray("hex:0") << "Registration SRegGetDataFailed v"
                                       << "Registration read error v" << 7;
        QTest::newRow("other variant") << QByteArray("@Point(1 2)") << "Registration read error v"
                                       << "Registration read error v" << 7;
    }
    void readErrors() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, integerError);
        QFETCH(QString, stringError);
        QFETCH(int, withDefault);
        // The extra value makes the key exist in the "missing" row as well, so openKey succeeds
        // and the absence of v alone is tested.
        QByteArray ini = "[Quorvane]\nVelmora\\2.0\\other=1\n";
        if (!stored.isNull())
            ini += "Velmora\\2.0\\v=" + stored + "\n";
        writeFile(file, ini);
        Registry reg(file);
        QVERIFY(reg.openKey(key, false));
        QCOMPARE(QString::fromStdString(errorOf([&] { reg.readInteger("v"); })), integerError);
        QCOMPARE(QString::fromStdString(errorOf([&] { reg.readString("v"); })), stringError);
        // With a default, the errors above are not thrown: the default 7 comes back instead. Only
        // the intact integer 0x0c gives its own value, 12.
        QCOMPARE(reg.readInteger("v", 7), withDefault);
        // The default is false, so true must come from the stored 12. Comparing withDefault with 7
        // picks out that one row.
        QCOMPARE(reg.readBool("v", false), withDefault != 7);
    }

    void handWrittenFile() {
        // Covers what a text editor may leave behind: a byte order mark, a comment line, CRLF line
        // ends, blanks around the equals sign and unescaped UTF-8. Hex 14 is 20.
        writeFile(file, "\xef\xbb\xbf; edited by hand\r\n[Quorvane]\r\n"
                        "Velmora\\2.0\\previewLines = dword:00000014\r\n"
                        "Velmora\\2.0\\name=J\xc3\xbcrgen\r\n");
        Registry reg(file);
        QVERIFY(reg.openKey(key, false));
        QCOMPARE(reg.readInteger("previewLines"), 20);
        QCOMPARE(reg.readString("name"), std::string("J\xc3\xbcrgen"));
        QVERIFY(takeSettingsProblems().empty());
    }

    void keys() {
        Registry reg(file);
        QVERIFY(!reg.keyExists(key));
        QVERIFY(!reg.openKey(key, false));
        // The failed openKey left no key open, so the write has nowhere to go and must throw at
        // once instead of being lost.
        QCOMPARE(errorOf([&] { reg.writeInteger("x", 1); }),
                 std::string("Registration put data error x"));
        // A key created without values still exists afterwards, and so do its parents.
        QVERIFY(reg.openKey(key + "\\Empty", true));
        reg.closeKey();
        Registry again(file);
        QVERIFY(again.keyExists(key + "\\Empty"));
        QVERIFY(again.keyExists(key));
        QVERIFY(again.keyExists("\\Software\\Quorvane"));
        QVERIFY(!again.keyExists(key + "\\Other"));
        QVERIFY(again.openKey(key, false));
        QVERIFY(again.valueNames().empty());
        // Relative to the open key.
        QVERIFY(again.keyExists("Empty"));
    }

    void pendingWritesAreReadBack() {
        Registry reg(file);
        reg.beginBatch();
        reg.openKey(key, true);
        reg.writeInteger("n", 3);
        reg.closeKey();
        // Inside a batch closeKey does not commit, so even the file must not exist yet. Reopening
        // the key then has to find the value among the pending writes.
        QVERIFY(!QFile::exists(file));
        reg.openKey(key, false);
        QCOMPARE(reg.readInteger("n"), 3);
        reg.closeKey();
        reg.commitBatch();
        // A separate object knows nothing of the batch, so it shows that the value really reached
        // the file.
        Registry other(file);
        other.openKey(key, false);
        QCOMPARE(other.readInteger("n"), 3);
    }

    // A key's values as one list: the file's and the pending ones, each name once with
    // its newest value, the sub-keys' values left out.
    void valueListsSeePendingWrites() {
        {
            Registry reg(file);
            reg.openKey(key, true);
            reg.writeInteger("a", 1);
            reg.writeString("b", "old");
            // Moves to another key without closing the first. The values a and b written before
            // the move must still be saved.
            reg.openKey(key + "\\Sub", true);
            reg.writeInteger("inner", 9);
            reg.closeKey();
        }
        Registry reg(file);
        reg.beginBatch();
        reg.openKey(key, true);
        // Replaces a value that is already in the file, so b exists twice, as "old" on disk and as
        // pending, and must be listed once. The text after the zero byte is dropped.
        reg.writeString("b", std::string("new\0cut", 7));
        reg.writeBinary("c", std::string("\0\xff", 2));
        // A name made of a digit must be treated as a name like the others, and sorts before the
        // letters.
        reg.writeInteger("0", -3);
        std::vector<std::string> names = reg.valueNames();
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (std::vector<std::string>{"0", "a", "b", "c"}));
        std::map<std::string, std::string> seen;
        reg.forEachValue([&](const std::string& name, RegDataType type, const std::string& data,
                             int32_t integer) {
            QVERIFY2(!seen.count(name), name.c_str());
            // Packs type, raw data and integer into one string, so that one comparison covers all
            // three arguments of the callback.
            seen[name] = std::to_string(int(type)) + ":" + data + ":" + std::to_string(integer);
        });
        const auto as = [](RegDataType t, const std::string& d, int i) {
            return std::to_string(int(t)) + ":" + d + ":" + std::to_string(i);
        };
        // An integer's raw data is its four bytes with the lowest first: 1 gives 01 00 00 00 and
        // -3 gives fd ff ff ff. For strings and binary data the integer argument is 0.
        QCOMPARE(seen["a"], as(RegDataType::rdInteger, std::string("\x01\0\0\0", 4), 1));
        // As readString gives it: up to the first zero byte.
        QCOMPARE(seen["b"], as(RegDataType::rdString, "new", 0));
        QCOMPARE(seen["c"], as(RegDataType::rdBinary, std::string("\0\xff", 2), 0));
        QCOMPARE(seen["0"], as(RegDataType::rdInteger, std::string("\xfd\xff\xff\xff", 4), -3));
        // Four entries leave no room for "inner" from the sub-key, which the comparisons by name
        // would not notice.
        QCOMPARE(seen.size(), std::size_t(4));
    }

    void abandonedBatchWritesNothing() {
        {
            Registry reg(file);
            reg.beginBatch();
            reg.openKey(key, true);
            reg.writeInteger("n", 3);
            reg.closeKey();
        }
        // Destroying the object must drop the batch. Committing from the destructor would save
        // half-finished settings when an exception leaves the block.
        QVERIFY(!QFile::exists(file));
    }

    void commitKeepsOthersWrites() {
        Registry first(file);
        first.openKey(key, true);
        // Stays pending until closeKey below, while second saves to the same file. The commit must
        // therefore merge into the file as it is by then, because writing back an older view would
        // lose "left".
        first.writeInteger("a", 1);
        {
            Registry second(file);
            second.openKey(key + "\\MailList", true);
            second.writeInteger("left", 10);
            second.closeKey();
        }
        first.closeKey();
        Registry reg(file);
        reg.openKey(key + "\\MailList", false);
        QCOMPARE(reg.readInteger("left"), 10);
        reg.openKey(key, false);
        QCOMPARE(reg.readInteger("a"), 1);
    }

    // Decided on the file as it is under the lock, not as it was when the batch began.
    void batchForMissingKeyLeavesKeyMadeMeanwhile() {
        Registry first(file);
        first.beginBatch();
        QVERIFY(!first.keyExists(key));
        first.openKey(key, true);
        first.writeInteger("a", 1);
        first.writeInteger("b", 2);
        first.closeKey();
        {
            Registry other(file);
            other.openKey(key, true);
            other.writeInteger("a", 5);
            other.closeKey();
        }
        // The key has appeared since the batch began, so the whole batch is dropped: a keeps the
        // other writer's 5, and b must not slip in beside it.
        QVERIFY(!first.commitBatchIfKeyMissing(key));
        Registry reg(file);
        QVERIFY(reg.openKey(key, false));
        QCOMPARE(reg.readInteger("a"), 5);
        QVERIFY(!reg.valueExists("b"));
        reg.closeKey();

        Registry missing(file);
        missing.beginBatch();
        missing.openKey(key + "\\New", true);
        missing.writeInteger("c", 3);
        missing.closeKey();
        // The parent key exists by now, but the test is on the named key alone, so this batch is
        // written.
        QVERIFY(missing.commitBatchIfKeyMissing(key + "\\New"));
        Registry after(file);
        QVERIFY(after.openKey(key + "\\New", false));
        QCOMPARE(after.readInteger("c"), 3);
    }

    void failedCommitLeavesFileAlone() {
        {
            Registry reg(file);
            reg.openKey(key, true);
            reg.writeInteger("a", 1);
            reg.closeKey();
        }
        const QByteArray before = readFile(file);
        // Another instance holds the lock for longer than a save waits.
        QLockFile other(file + ".lock");
        // The lock is held from this same process, which still blocks the save because QLockFile
        // belongs to the object and not to the process. That is also why the message below names
        // our own process id.
        QVERIFY(other.tryLock(0));
        // Shortens the wait so that the refusal comes after 50 ms. It has to be unset again, since
        // later tests run in the same environment.
        qputenv("VELMORA_LOCK_TIMEOUT_MS", "50");
        Registry reg(file);
        reg.openKey(key, true);
        reg.writeInteger("a", 2);
        reg.writeInteger("b", 3);
        // Both values fail together, and the message names the first pending one, a.
        QCOMPARE(errorOf([&] { reg.closeKey(); }),
                 "Registration put data error a: the settings are being saved by another "
                 "running copy of Velmora (process " +
                     std::to_string(QCoreApplication::applicationPid()) +
                     "). Please try again in a moment.");
        qunsetenv("VELMORA_LOCK_TIMEOUT_MS");
        QCOMPARE(readFile(file), before);
        other.unlock();
        // The same object must work again after a failure, without the refused writes. So a is
        // still 1 in the end, not 2, and b is 4.
        reg.openKey(key, true);
        reg.writeInteger("b", 4);
        reg.closeKey();
        Registry after(file);
        after.openKey(key, false);
        QCOMPARE(after.readInteger("a"), 1);
        QCOMPARE(after.readInteger("b"), 4);
    }

    // What a save killed half-way leaves: its temporary files and its lock. The next
    // start removes the files of processes that are gone, keeps those of running ones,
    // and a dead or empty lock does not hold up the next save.
    void leftoversOfKilledSaves_data() {
        QTest::addColumn<QByteArray>("lock"); // content of the lock file; "-" for none
        QTest::newRow("no lock") << QByteArray("-");
        QTest::newRow("empty lock") << QByteArray();
        QTest::newRow("lock of a process that is gone") << QByteArray("999999\nvelmora\nhost\n");
    }
    void leftoversOfKilledSaves() {
        QFETCH(QByteArray, lock);
        {
            Registry reg(file);
            reg.openKey(key, true);
            reg.writeInteger("a", 1);
            reg.closeKey();
        }
        // Temporary files lie beside the settings file, with a leading dot and a suffix made of
        // kind, process id and a number. The process id is what decides whether a leftover may be
        // removed.
        const QString base = QFileInfo(file).absolutePath() + "/." + QFileInfo(file).fileName();
        // A process id that cannot be running (above the kernel's limit).
        const QString gone = base + ".new-99999999-0";
        const QString goneRead = base + ".read-99999999-3";
        const QString running =
            base + ".new-" + QString::number(QCoreApplication::applicationPid()) + "-7";
        for (const QString& f : {gone, goneRead, running})
            writeFile(f, "[Quorvane]\n");
        if (lock != "-") {
            writeFile(file + ".lock", lock);
            // The row's own text merely selects this branch. The real content is taken from a lock
            // made here, so that host and application match and the process id is the one thing
            // that is wrong.
            if (lock.startsWith("999999")) {
                // Written like QLockFile does, for this host and a pid that is gone.
                QLockFile probe(file + ".x");
                QVERIFY(probe.tryLock(0));
                // Must be read before unlock, which deletes the lock file.
                QByteArray real = readFile(file + ".x");
                probe.unlock();
                // The process id is the first line, so everything up to the first line break is
                // exchanged.
                real.replace(0, real.indexOf('\n'), "99999999");
                writeFile(file + ".lock", real);
            }
        }
        Registry::removeStaleFiles(file);
        QVERIFY(!QFile::exists(gone));
        QVERIFY(!QFile::exists(goneRead));
        QVERIFY(QFile::exists(running));
        QVERIFY(!QFile::exists(file + ".lock"));
        // The cleanup rightly kept this file, but the listing at the end expects none, so the test
        // removes it itself.
        QFile::remove(running);
        // A lock left again after the start is taken over at once by a save.
        if (lock != "-")
            writeFile(file + ".lock", lock.startsWith("999999") ? readFile(file + ".x") : lock);
        // Waiting out a dead lock would take longer than 100 ms and show up as an error from
        // closeKey.
        qputenv("VELMORA_LOCK_TIMEOUT_MS", "100");
        Registry reg(file);
        reg.openKey(key, true);
        reg.writeInteger("a", 2);
        QCOMPARE(errorOf([&] { reg.closeKey(); }), std::string("no error"));
        qunsetenv("VELMORA_LOCK_TIMEOUT_MS");
        // The names start with a dot, so without the Hidden flag the list would be empty even if
        // the save had left temporary files behind.
        QCOMPARE(
            QDir(QFileInfo(file).absolutePath())
                .entryList({"." + QFileInfo(file).fileName() + ".*"}, QDir::Files | QDir::Hidden),
            QStringList());
    }

    void unparseableFileIsKeptAside_data() {
        QTest::addColumn<QByteArray>("content");
        QByteArray random(512, '\0');
        // Repeatable noise: 11, 84, 157, 230, 47 and so on. As 73 is odd, every byte value occurs,
        // each twice in 512 bytes, zero and line breaks included.
        for (int i = 0; i < random.size(); ++i)
            random[i] = static_cast<char>((i * 73 + 11) % 256);
        QTest::newRow("binary garbage") << random;
        QTest::newRow("broken section")
            << QByteArray("[Quorvane\nVelmora\\2.0\\firstTime=dword:0\n");
        QTest::newRow("no value") << QByteArray("just some words\n");
    }
    void unparseableFileIsKeptAside() {
        QFETCH(QByteArray, content);
        writeFile(file, content);
        {
            Registry reg(file);
            // A file that cannot be parsed counts as having no keys, so the program can go on with
            // defaults and save again.
            QVERIFY(!reg.keyExists(key));
            reg.openKey(key, true);
            reg.writeInteger("a", 1);
            reg.closeKey();
        }
        const QString aside = Registry::lastKeptAside();
        QVERIFY(aside.startsWith(file + ".unreadable-"));
        // The old content must survive byte for byte, because the save above put a new file in its
        // place and the copy is what the user has left.
        QCOMPARE(readFile(aside), content);
        const auto problems = takeSettingsProblems();
        // Reading and saving both went through the bad file, yet one message is expected. Taking
        // the list empties it, as the second call shows.
        QCOMPARE(problems.size(), std::size_t(1));
        QVERIFY(problems[0].find("default settings are used") != std::string::npos);
        QVERIFY(takeSettingsProblems().empty());
        Registry reg(file);
        reg.openKey(key, false);
        QCOMPARE(reg.readInteger("a"), 1);
    }

    void unopenableFileIsNotReplaced() {
        // A folder where the file should be: it can be neither read nor replaced.
        QVERIFY(QDir().mkpath(file));
        Registry reg(file);
        QVERIFY(!reg.keyExists(key));
        reg.openKey(key, true);
        reg.writeInteger("a", 1);
        // Unlike unparseable content, something that cannot be opened is not moved aside. The save
        // fails instead, and the folder must still be there afterwards.
        QCOMPARE(errorOf([&] { reg.closeKey(); }), std::string("Registration put data error a"));
        QVERIFY(QFileInfo(file).isDir());
        const auto problems = takeSettingsProblems();
        QCOMPARE(problems.size(), std::size_t(1));
        QVERIFY(problems[0].find("cannot be opened") != std::string::npos);
    }

    void concurrentWritersLoseNothing() {
        // The helper program is expected in the same directory as this test's own executable.
        const QString writer = QCoreApplication::applicationDirPath() + "/settings_registry_writer";
        constexpr int writers = 4, values = 25;
        std::vector<std::unique_ptr<QProcess>> procs;
        for (int w = 0; w < writers; ++w) {
            auto p = std::make_unique<QProcess>();
            // Passes the writers' error output on to the test's own, so the reason for a nonzero
            // exit code can be seen.
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(writer, {file, QString("w%1_").arg(w), QString::number(values)});
            QVERIFY(p->waitForStarted());
            procs.push_back(std::move(p));
        }
        for (auto& p : procs) {
            // The limit is generous because the writers queue for one lock and try again when it
            // is busy.
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
        }
        Registry reg(file);
        QVERIFY(reg.openKey("\\Software\\T", false));
        // Four writers with 25 values each make 100 names. A commit based on an outdated view of
        // the file would drop some of them.
        QCOMPARE(reg.valueNames().size(), std::size_t(writers * values));
        for (int w = 0; w < writers; ++w)
            for (int i = 0; i < values; ++i)
                QCOMPARE(reg.readInteger("w" + std::to_string(w) + "_" + std::to_string(i)), i);
        // Covers this process alone, since each writer has its own problem list and reports
        // through its exit code.
        QVERIFY(takeSettingsProblems().empty());
    }
};

QTEST_GUILESS_MAIN(RegistryTest)
#include "RegistryTest.moc"
