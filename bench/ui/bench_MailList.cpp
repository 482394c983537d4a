// The mail list with a large mailbox: filling, sorting, marking and painting.
// Every step includes the event processing it causes (relayout, repaint).
#include "mail/EmailId.h"
#include "mail/Mail.h"
#include "ui/MailListForm.h"
#include "ui/MailListView.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int mailCount = 50000;

TMails makeMails(int n) {
    TMails mails;
    mails.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        auto m = std::make_unique<TMail>();
        m->msgNumber = i;
        m->size = (i * 7919) % 3000017;
        m->date = 40000 + (i * 104729) % 5003 + (i % 86400) / 86400.0;
        parseEmailIds("Sender " + std::to_string((i * 31) % 9973) + " <s" + std::to_string(i) +
                          "@example.org>",
                      m->from);
        m->subject = "Subject " + std::to_string((i * 61) % 8999) + " of the week";
        m->headerStamp = nextHeaderStamp(); // as parseMail gives every fetched record
        m->priority = i % 5;
        m->hasAttachment = i % 3 == 0;
        m->markedForDeletion = i % 3 == 0;
        mails.push_back(std::move(m));
    }
    return mails;
}

// mails is declared before form, so it is built first and destroyed last, and the form never
// outlives the list it was given.
struct Fixture {
    TMails mails = makeMails(mailCount);
    TmailListForm form;
    Fixture() {
        form.setMailList(mails);
        form.show();
        // Handles the events of the first show here, so that the first benchmark to use the form
        // does not pay for them.
        QCoreApplication::processEvents();
    }
};

// Made on first use and gone before the application object.
std::unique_ptr<Fixture> shared;

// Needs the application object from main. The benchmarks share one form, so the sort order and
// marks left by one are what the next starts from; a benchmark that needs a certain state must set
// it itself.
Fixture& fixture() {
    if (!shared)
        shared = std::make_unique<Fixture>();
    return *shared;
}

// Every other row marked: the most ranges a selection can have.
std::vector<char> alternating() {
    std::vector<char> marks(mailCount);
    for (size_t i = 0; i < marks.size(); ++i)
        marks[i] = i % 2;
    return marks;
}

void BM_setMailList(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.form.setMailList(f.mails);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_setMailList)->Unit(benchmark::kMillisecond);

void BM_sortByColumn(benchmark::State& state) {
    Fixture& f = fixture();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each click reverses the direction, so no run sorts a sorted list twice.
        f.form.HeaderControl1SectionClick(column);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_sortByColumn)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_selectAll(benchmark::State& state) {
    Fixture& f = fixture();
    const std::vector<char> start = alternating();
    for (auto _ : state) {
        // The reset and the repaint it causes stay outside the timing. Without the reset, every
        // pass after the first would select rows that are already selected.
        state.PauseTiming();
        f.form.setMarks(start);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        f.form.SelectAll1Click();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_selectAll)->Unit(benchmark::kMillisecond);

void BM_invert(benchmark::State& state) {
    Fixture& f = fixture();
    // Set once only: the inverse of alternating marks is alternating again, so each pass meets an
    // equally fragmented selection.
    f.form.setMarks(alternating());
    for (auto _ : state) {
        f.form.Invert1Click();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_invert)->Unit(benchmark::kMillisecond);

// One keystroke in the filter box: the text grows from k to k+1 letters of
// a sender's name, as typed. Includes the relayout and description.
void BM_filterKeystroke(benchmark::State& state) {
    Fixture& f = fixture();
    const QString typed = QStringLiteral("sender 12");
    const int k = static_cast<int>(state.range(0));
    f.form.setFilterText(typed.left(k)); // the folded texts are made once, here
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        f.form.setFilterText(typed.left(k));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        f.form.setFilterText(typed.left(k + 1));
        QCoreApplication::processEvents();
    }
    f.form.setFilterText(QString());
    QCoreApplication::processEvents();
}
BENCHMARK(BM_filterKeystroke)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// The first keystroke after the list was filled, when the texts the filter
// searches are made for every mail.
void BM_filterFirstKeystroke(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.form.setFilterText(QString());
        f.form.marksChanged(); // forgets the folded texts, as a change of the rules does
        QCoreApplication::processEvents();
        state.ResumeTiming();
        f.form.setFilterText(QStringLiteral("s"));
        QCoreApplication::processEvents();
    }
    f.form.setFilterText(QString());
    QCoreApplication::processEvents();
}
BENCHMARK(BM_filterFirstKeystroke)->Unit(benchmark::kMillisecond);

// Undoing and redoing Invert over every row.
void BM_undoRedoInvert(benchmark::State& state) {
    Fixture& f = fixture();
    f.form.Invert1Click();
    auto* undo = f.form.findChild<QAction*>("Undo1");
    auto* redo = f.form.findChild<QAction*>("Redo1");
    for (auto _ : state) {
        undo->trigger();
        QCoreApplication::processEvents();
        redo->trigger();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_undoRedoInvert)->Unit(benchmark::kMillisecond);

// Painting the visible rows costs the same for a small and a large mailbox.
void BM_paintRows(benchmark::State& state) {
    // Uses its own list and form, because the shared fixture has one fixed size.
    TMails mails = makeMails(static_cast<int>(state.range(0)));
    TmailListForm form;
    form.setMailList(mails);
    form.show();
    QCoreApplication::processEvents();
    // Looked up by object name, so the name must match the one the form gives its list; findChild
    // returns null otherwise.
    auto* view = form.findChild<MailListView*>("ListBox1");
    // As large as the viewport, so a pass paints the visible rows however long the list is.
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        view->viewport()->render(&painter);
    }
}
BENCHMARK(BM_paintRows)->Arg(1000)->Arg(mailCount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The widgets must go while app still exists; left to static destruction, they would be
    // destroyed after main has returned.
    shared.reset();
    return 0;
}
