/*
 * Checks the in-memory settings objects: their defaults, the owning lists of programs and
 * accounts, the choice of the current account, and the removal of programs that accounts point to
 * by index. Small builders make the entries, and two formatters flatten a list into one string, so
 * that a single comparison covers its order, size and contents. The removal cases are
 * table-driven: each row scripts the answers to the confirmation callback and states the lists and
 * questions expected afterwards.
 */
#include <QTest>

#include "settings/Options.h"

namespace {

TExecutable program(const std::string& name) {
    TExecutable e;
    e.name = name;
    return e;
}

// The index is a position in a separate program list, so it means something only together with the
// list a test builds beside it.
TAccount account(const std::string& name, bool launch, int index) {
    TAccount a;
    a.name = name;
    a.launchEClient = launch;
    a.eClientIndex = index;
    return a;
}

// Joins the display strings, which the list keeps apart from each entry's name; an empty list
// gives an empty string.
std::string names(const TExecutables& list) {
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += (i ? "," : "") + list.displayString(i);
    return out;
}

// "name:launch:index" for every account.
std::string references(const TAccounts& list) {
    // With the accounts of the removal table this starts as "x:1:1 y:0:1 z:1:3".
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        const TAccount& a = list.entry(i);
        out += (i ? " " : "") + a.name + ":" + (a.launchEClient ? "1" : "0") + ":" +
               std::to_string(a.eClientIndex);
    }
    return out;
}

} // namespace

class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    void newObjects() {
        const TOptions o;
        QCOMPARE(o.accounts.count(), 0);
        QCOMPARE(o.eclients.count(), 0);
        QCOMPARE(o.enableAutoLogin, false);
        QCOMPARE(o.enableTrace, false);
        QCOMPARE(o.previewLines, storedDefault::previewLines);
        QCOMPARE(o.defaultAccount, 0);
        // The default index 0 does not promise an account: with an empty list the result is null,
        // so callers must check it.
        QVERIFY(o.currentAccount() == nullptr);
        const TAccount a;
        // A new account is secure from the start.
        QCOMPARE(a.port, std::string("995"));
        QCOMPARE(a.savePassword, false);
        QCOMPARE(a.launchEClient, false);
        QCOMPARE(a.eClientIndex, 0);
        QCOMPARE(a.security, int(securitySslTls));
        QVERIFY(a.trustedCertificate.empty());
        QCOMPARE(TExecutable().run, 0);
        QCOMPARE(std::string(securityText(securitySslTls)), std::string("SSL/TLS"));
        QCOMPARE(std::string(securityText(securityStartTls)), std::string("STARTTLS (STLS)"));
        // A number outside the known modes must give empty text rather than a null pointer, from
        // which a std::string cannot be built.
        QCOMPARE(std::string(securityText(7)), std::string());
    }

    void listOperations() {
        TExecutables list;
        list.append("A", program("A"));
        list.append(program("B"));
        list.append("C", program("C"));
        // Taken at position 1 before the removal; the same object must then be found at position
        // 0.
        TExecutable& b = list.entry(1);
        list.remove(0);
        // Entries keep their address while the list changes around them.
        QCOMPARE(&list.entry(0), &b);
        QCOMPARE(names(list), std::string("B,C"));
        list.replace(1, "D", program("D"));
        QCOMPARE(list.entry(1).name, std::string("D"));
        QCOMPARE(names(list), std::string("B,D"));
        // Two entries remain, so 2 is the first invalid position.
        QVERIFY_THROWS_EXCEPTION(EListError, list.entry(2));
        QVERIFY_THROWS_EXCEPTION(EListError, list.remove(-1));

        TExecutables copy;
        copy.append(program("X"));
        copy.assign(list);
        // Shows that assign copies the entries: the source keeps "B". The copy's display string
        // also stays "B", as it does not follow a later change of the name.
        copy.entry(0).name = "changed";
        QCOMPARE(names(copy), std::string("B,D"));
        QCOMPARE(list.entry(0).name, std::string("B"));
        copy.clear();
        QCOMPARE(copy.count(), 0);
        QCOMPARE(list.count(), 2);
    }

    void firstAccount() {
        TOptions o;
        bool firstTime = true;
        TAccount& a = prepareCurrentAccount(o, firstTime);
        QCOMPARE(firstTime, false);
        QCOMPARE(o.accounts.count(), 1);
        QCOMPARE(o.accounts.displayString(0), std::string("Default Account"));
        QCOMPARE(a.name, std::string("Default Account"));
        a.userId = "joe";
        // A second call must find the account made by the first and not add another.
        QCOMPARE(&prepareCurrentAccount(o, firstTime), &a);
        QCOMPARE(o.accounts.count(), 1);

        o.accounts.append(account("second", false, 0));
        o.defaultAccount = 1;
        QCOMPARE(prepareCurrentAccount(o, firstTime).name, std::string("second"));
        // With two accounts, 5 is out of range: the first account is returned and the stored index
        // is corrected to 0.
        o.defaultAccount = 5;
        QCOMPARE(&prepareCurrentAccount(o, firstTime), &a);
        QCOMPARE(o.defaultAccount, 0);

        // A store that lost every account while firstTime was cleared.
        TOptions damaged;
        // An empty list alone must be enough to get a default account, whatever the flag says.
        bool cleared = false;
        QCOMPARE(prepareCurrentAccount(damaged, cleared).name, std::string("Default Account"));
    }

    // Qt Test runs removePrograms() once per row. Positions in "remove" refer to the list A,B,C,D
    // as it was before the call, and answers are used up in the order of the questions.
    void removePrograms_data() {
        QTest::addColumn<QList<int>>("remove");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("programsAfter");
        QTest::addColumn<QString>("accountsAfter");
        QTest::addColumn<QString>("asked");

        // Accounts: x launches B, y refers to B without launching, z launches D.
        QTest::newRow("referenced, confirmed") << QList<int>{1} << QList<bool>{true} << "A,C,D"
                                               << "x:0:0 y:0:0 z:1:2"
                                               << "B/x";
        // Declining keeps both the program and every reference to it unchanged.
        QTest::newRow("referenced, declined") << QList<int>{1} << QList<bool>{false} << "A,B,C,D"
                                              << "x:1:1 y:0:1 z:1:3"
                                              << "B/x";
        // y refers to B without launching it, yet its index must still move from 1 to 0 when A
        // goes.
        QTest::newRow("unreferenced asks nothing, later references follow")
            << QList<int>{0} << QList<bool>{} << "B,C,D"
            << "x:1:0 y:0:0 z:1:2"
            << "";
        QTest::newRow("last program") << QList<int>{3} << QList<bool>{true} << "A,B,C"
                                      << "x:1:1 y:0:1 z:0:0"
                                      << "D/z";
        // Only D has a launching account, so one answer is enough. B ends up at 0, so x moves from
        // 1 to 0, while z loses its program and is reset to 0:0.
        QTest::newRow("several, old positions, unsorted")
            << QList<int>{3, 0, 2} << QList<bool>{true} << "B"
            << "x:1:0 y:0:0 z:0:0"
            << "D/z";
        // B stays while A and C go, so z's index drops by two, from 3 to 1.
        QTest::newRow("several, one declined") << QList<int>{0, 1, 2} << QList<bool>{false} << "B,D"
                                               << "x:1:0 y:0:0 z:1:1"
                                               << "B/x";
        // C is removed once although listed twice; a second removal at position 2 would take D.
        QTest::newRow("out of range and duplicates ignored")
            << QList<int>{2, 2, 9, -1} << QList<bool>{} << "A,B,D"
            << "x:1:1 y:0:1 z:1:2"
            << "";
    }

    void removePrograms() {
        QFETCH(QList<int>, remove);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, programsAfter);
        QFETCH(QString, accountsAfter);
        QFETCH(QString, asked);

        TExecutables programs;
        for (const char* n : {"A", "B", "C", "D"})
            programs.append(program(n));
        TAccounts accounts;
        accounts.append(account("x", true, 1));
        accounts.append(account("y", false, 1));
        accounts.append(account("z", true, 3));

        QStringList questions;
        int answer = 0;
        const auto confirm = [&](int position, const std::string& name, const TAccount& a) {
            // The position asked about names the program at that moment.
            if (programs.displayString(position) != name)
                return false;
            // Recorded before answering, so a question without a scripted answer still shows up in
            // the comparison and fails the row.
            questions << QString::fromStdString(name + "/" + a.name);
            // Once the scripted answers run out, further questions are declined.
            return answer < answers.size() ? answers[answer++] : false;
        };
        ::removePrograms(programs, accounts, std::vector<int>(remove.begin(), remove.end()),
                         confirm);
        QCOMPARE(QString::fromStdString(names(programs)), programsAfter);
        QCOMPARE(QString::fromStdString(references(accounts)), accountsAfter);
        QCOMPARE(questions.join(u';'), asked);
    }

    void removeAsksAboutFirstLauncherOnly() {
        TExecutables programs;
        programs.append(program("A"));
        TAccounts accounts;
        // Comes first in the list but does not launch the program, so it must not be the one asked
        // about.
        accounts.append(account("refers", false, 0));
        accounts.append(account("first", true, 0));
        accounts.append(account("second", true, 0));
        QStringList asked;
        // The leading :: is needed because the class has a slot of the same name, which would hide
        // the free function.
        const auto removed = ::removePrograms(programs, accounts, {0},
                                              [&](int, const std::string&, const TAccount& a) {
                                                  asked << QString::fromStdString(a.name);
                                                  return true;
                                              });
        QCOMPARE(removed, std::vector<int>{0});
        QCOMPARE(asked, QStringList{"first"});
        // One confirmation covers every account: the second launcher is switched off too, without
        // a question of its own.
        QCOMPARE(QString::fromStdString(references(accounts)),
                 QString("refers:0:0 first:0:0 second:0:0"));
    }
};

QTEST_GUILESS_MAIN(OptionsTest)
#include "OptionsTest.moc"
