/*
 * Checks that passwords survive encryption with a key kept in a file, and that damaged input or an
 * unacceptable key file is turned away. Before every test and data row, init switches to a new
 * temporary configuration directory and resets KeyStore, so the first protectPassword call there
 * has to create a key. Tests reset KeyStore again midway when the key must come from disk. Two
 * failure paths are expected: reading gives back an empty string, while protecting with a refused
 * key throws EProtectionError. Messages collect in a shared list that takeSettingsProblems
 * empties.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/PasswordProtection.h"
#include "settings/SettingsStore.h"

// Test data columns carry their values through Qt's meta-type system, so std::string is declared
// to it for addColumn and QFETCH.
Q_DECLARE_METATYPE(std::string)

namespace {

// A failed stat gives 0, which cannot equal 0600, so a missing file fails the comparison too. The
// mask keeps the setuid, setgid and sticky bits, so those would show up as a difference.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

class PasswordProtectionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    // Replacing the pointer deletes the previous directory together with its key file. The
    // directory is set before KeyStore is reset so that the next key lookup uses the new place,
    // and draining the problem list keeps earlier messages out of later counts.
    void useFreshDir() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        setConfigDir(dir->path());
        KeyStore::reset();
        takeSettingsProblems();
    }

private slots:
    void init() { useFreshDir(); }

    void roundTrip_data() {
        QTest::addColumn<std::string>("password");
        QTest::newRow("empty") << std::string();
        QTest::newRow("plain") << std::string("correct horse");
        // The length is given because the literal starts with a zero byte, where construction from
        // a plain C string would stop.
        QTest::newRow("bytes") << std::string("\0\xff\r\n\x80 x", 7);
        QTest::newRow("long") << std::string(4000, 'p');
    }
    void roundTrip() {
        QFETCH(std::string, password);
        const std::string blob = protectPassword(password);
        // Layout: one version byte, a 24-byte nonce, ciphertext as long as the password, and a
        // 16-byte tag. The 13 characters of "correct horse" give 1 + 24 + 13 + 16 = 54 bytes.
        QCOMPARE(blob.size(), 1 + 24 + password.size() + 16);
        QCOMPARE(blob[0], '\x02');
        // Searching for an empty string succeeds at position 0, so this check would fail for the
        // empty row.
        if (!password.empty())
            QVERIFY(blob.find(password) == std::string::npos);
        // Equal passwords must not give equal blobs, otherwise a stored file would show which
        // accounts share one.
        QVERIFY(protectPassword(password) != blob);
        KeyStore::reset();
        QCOMPARE(unprotectPassword(blob), password);
    }

    void keyFileIsPrivate() {
        protectPassword("x");
        const QString key = keyFilePath();
        QCOMPARE(key, dir->filePath("velmora.key"));
        QCOMPARE(modeOf(key), mode_t(0600));
        QCOMPARE(QFile(key).size(), qint64(passwordKeySize));
        QFile f(key);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray first = f.readAll();
        KeyStore::reset();
        protectPassword("y");
        f.seek(0);
        QCOMPARE(f.readAll(), first);
        // A key file another instance made meanwhile wins over a new one.
        QCOMPARE(QByteArray::fromStdString(KeyStore::createKeyFile(key)), first);
    }

    void changedDataGivesEmptyPassword_data() {
        QTest::addColumn<int>("offset");
        // For "secret" the blob has 47 bytes: version at 0, nonce at 1 to 24, ciphertext at 25 to
        // 30, tag at 31 to 46. Each row hits one part, and -1 stands for the last byte.
        QTest::newRow("version") << 0;
        QTest::newRow("nonce") << 5;
        QTest::newRow("ciphertext") << 1 + 24 + 2;
        QTest::newRow("tag") << -1;
    }
    void changedDataGivesEmptyPassword() {
        QFETCH(int, offset);
        std::string blob = protectPassword("secret");
        const std::size_t at = offset < 0 ? blob.size() - 1 : std::size_t(offset);
        // XOR with a nonzero value changes the byte whatever it held, so the random parts cannot
        // make this a no-op.
        blob[at] = static_cast<char>(blob[at] ^ 0x20);
        QCOMPARE(unprotectPassword(blob), std::string());
    }

    void malformedDataGivesEmptyPassword() {
        const std::string blob = protectPassword("secret");
        QCOMPARE(unprotectPassword(blob.substr(0, blob.size() - 1)), std::string());
        QCOMPARE(unprotectPassword(blob + "x"), std::string());
        // 20 bytes is less than the 41 that even an empty password takes up, so the parts cannot
        // be cut out of it.
        QCOMPARE(unprotectPassword(blob.substr(0, 20)), std::string());
        QCOMPARE(unprotectPassword(""), std::string());
    }

    void otherKeyGivesEmptyPassword() {
        const std::string blob = protectPassword("secret");
        useFreshDir();
        // No key at all: nothing is created just to read.
        QCOMPARE(unprotectPassword(blob), std::string());
        QVERIFY(!QFile::exists(keyFilePath()));
        // This creates a key in the new directory, so the next read fails because the key differs
        // and not because there is none. Neither case counts as a settings problem.
        protectPassword("other");
        QCOMPARE(unprotectPassword(blob), std::string());
        QVERIFY(takeSettingsProblems().empty());
    }

    void unsafeKeyFileIsRefused_data() {
        // Values from 0 up are permission bits for chmod. Negative ones choose another kind of
        // damage: -1 appends a byte, -2 puts a symbolic link in place, -3 changes the owner.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("group readable") << 0640 << "other users (mode 640)";
        QTest::newRow("world readable") << 0604 << "other users (mode 604)";
        QTest::newRow("group writable") << 0620 << "other users (mode 620)";
        QTest::newRow("wrong size") << -1 << "is damaged";
        QTest::newRow("symbolic link") << -2 << "could not be opened";
        // Private, but not ours: the owner is what is wrong, not the mode.
        QTest::newRow("another owner") << -3 << "belongs to another user (user id 65534)";
    }
    void unsafeKeyFileIsRefused() {
        QFETCH(int, mode);
        QFETCH(QString, reason);
        const std::string blob = protectPassword("secret");
        const QString key = keyFilePath();
        if (mode == -1) {
            QFile f(key);
            QVERIFY(f.open(QIODevice::Append));
            f.write("x");
        } else if (mode == -2) {
            // The link leads to the untouched key with its right size and mode, so being a link is
            // the one thing left to refuse.
            QVERIFY(QFile::rename(key, key + ".real"));
            QVERIFY(QFile::link(key + ".real", key));
        } else if (mode == -3) {
            if (::geteuid() != 0)
                QSKIP("giving the key file to another user needs root");
            QVERIFY(::chown(QFile::encodeName(key).constData(), 65534, 65534) == 0);
        } else {
            QVERIFY(::chmod(QFile::encodeName(key).constData(), mode_t(mode)) == 0);
        }
        // Without the reset, the key already obtained for the blob could be used again and the
        // changed file would not be looked at.
        KeyStore::reset();
        QCOMPARE(unprotectPassword(blob), std::string());
        const auto problems = takeSettingsProblems();
        QCOMPARE(problems.size(), std::size_t(1));
        QVERIFY2(QString::fromStdString(problems[0]).contains(reason), problems[0].c_str());
        // Protecting must fail with the same text instead of quietly making a new key, which would
        // leave passwords stored under the old one unreadable.
        try {
            protectPassword("new");
            QFAIL("an unsafe key file was used");
        } catch (const EProtectionError& e) {
            QCOMPARE(e.message(), problems[0]);
        }
    }
};

QTEST_GUILESS_MAIN(PasswordProtectionTest)
#include "PasswordProtectionTest.moc"
