// The readable view and the decoded display texts: building the view of a
// large mail, decoding the From and Subject of a large mailbox, and sorting
// it by the decoded subject (run: bench/ui/bench_mailview).
#include "mail/EmailId.h"
#include "mail/Mail.h"
#include "mime/HeaderText.h"
#include "mime/ReadableMail.h"
#include "ui/MailListModel.h"

#include <QCoreApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Some benchmark names below spell out this number and must change with it.
constexpr int mailCount = 50000;

// Makes repeatable base64 text: the same seed gives the same characters. The size is rounded down
// to whole groups of three bytes, so no padding is needed. For 90000 bytes that is 120000
// characters in 1578 full lines and one of 72; with the line ends it comes to 123158 bytes,
// exactly what is reserved.
std::string base64Lines(std::size_t bytes, unsigned seed) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    const std::size_t chars = bytes / 3 * 4;
    out.reserve(chars + chars / 76 * 2 + 2);
    for (std::size_t i = 0; i < chars; ++i) {
        // A linear congruential step that relies on unsigned wrap-around. The index is taken from
        // bit 16 upwards because the lowest bits of such a generator repeat after very few steps.
        seed = seed * 1103515245u + 12345u;
        out += alphabet[(seed >> 16) % 64];
        // Breaks after 76 characters, the longest base64 line MIME allows.
        if (i % 76 == 75)
            out += "\r\n";
    }
    // The closing line end lets the boundary that follows start on a line of its own.
    return out + "\r\n";
}

// About 1 MB in 10 parts: a quoted-printable text, its HTML alternative and
// eight base64 attachments.
std::string largeMail() {
    std::string m = "From: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <j@example.org>\r\n"
                    "To: team@example.org\r\nSubject: =?UTF-8?Q?Unterlagen_f=C3=BCr_Montag?=\r\n"
                    "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
                    "--outer\r\nContent-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n"
                    "--alt\r\nContent-Type: text/plain; charset=utf-8\r\n"
                    "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    for (int i = 0; i < 400; ++i)
        m += "Hallo zusammen, anbei die Unterlagen f=C3=BCr Montag. Gr=C3=BC=C3=9Fe, J=C3=B6rg\r\n";
    m += "--alt\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><body>";
    for (int i = 0; i < 400; ++i)
        m += "<p>Hallo zusammen, anbei die <a "
             "href=\"https://example.org/x\">Unterlagen</a>.</p>\r\n";
    // The inner multipart must be closed before the next outer boundary, so that the attachments
    // become siblings of the alternative part and not children of it.
    m += "</body></html>\r\n--alt--\r\n";
    // The eight bodies make up 985264 bytes, nearly the whole mail. The loop index is also the
    // seed, so their contents differ, and it goes into the percent-encoded file name.
    for (int a = 0; a < 8; ++a)
        m += "--outer\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment;\r\n"
             " filename*=UTF-8''Bericht%20" +
             std::to_string(a) + "%C3%BC.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             base64Lines(90000, static_cast<unsigned>(a));
    return m + "--outer--\r\n";
}

void BM_readableViewOf1MBMailWith10Parts(benchmark::State& state) {
    // Built once outside the loop, so only the parsing and decoding are timed.
    const std::string mail = largeMail();
    for (auto _ : state) {
        ReadableMail view = buildReadableMail(mail, true);
        benchmark::DoNotOptimize(view.text.data());
    }
    // The rate counts bytes of the encoded mail, not of the text produced from it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mail.size()));
    // Reports the real size next to the timing, so a change to largeMail shows up in the results.
    state.counters["bytes"] = static_cast<double>(mail.size());
}
BENCHMARK(BM_readableViewOf1MBMailWith10Parts)->Unit(benchmark::kMillisecond);

// A mailbox as spam fills it: most texts plain, many encoded in assorted
// charsets, some raw 8-bit.
TMails mailbox() {
    // These are snprintf formats: each needs exactly one %d, and any other percent sign would have
    // to be doubled.
    static const char* const subjects[] = {"Your invoice %d",
                                           "=?UTF-8?B?SsO2cmcgc2FndCBoYWxsbw==?= %d",
                                           "=?ISO-2022-JP?B?GyRCN29MPhsoQg==?= %d",
                                           "=?GB2312?B?xOO6w6OsysC95w==?= %d",
                                           "=?windows-1251?B?z/Do4uXy?= %d",
                                           "Re: =?ISO-8859-1?Q?Gr=FC=DFe_aus_K=F6ln?= %d",
                                           "Caf\xe9 offer %d",
                                           "Meeting notes %d"};
    // Four senders against eight subjects, so a given subject form always comes with the same
    // sender form.
    static const char* const senders[] = {
        "Shop %d <shop@example.com>", "=?UTF-8?Q?J=C3=B6rg_%d?= <j@example.org>",
        "=?KOI8-R?B?8NLJ18XU?= %d <p@example.ru>", "\"Support %d\" <help@example.net>"};
    TMails mails;
    mails.reserve(mailCount);
    char buffer[160];
    for (int i = 0; i < mailCount; ++i) {
        auto m = std::make_unique<TMail>();
        // The numbers jump about (0, 7919, 5831 ...). Number and subject form together repeat only
        // after 80056 mails, so all 50000 raw subjects differ.
        std::snprintf(buffer, sizeof buffer, subjects[i % 8], (i * 7919) % 10007);
        m->subject = buffer;
        std::snprintf(buffer, sizeof buffer, senders[i % 4], (i * 31) % 997);
        parseEmailIds(buffer, m->from);
        // 100003 is a prime above mailCount, so no two sizes are equal and a sort by size has just
        // one result.
        m->size = (i * 7919) % 100003;
        mails.push_back(std::move(m));
    }
    return mails;
}

// One pass decodes both texts of each mail, so an item in the reported rate is a mail, not a text.
void BM_displayTextsOf50000Headers(benchmark::State& state) {
    const TMails mails = mailbox();
    for (auto _ : state) {
        for (const auto& m : mails) {
            std::string from = mailFromDisplayText(*m);
            std::string subject = mailSubjectDisplayText(*m);
            benchmark::DoNotOptimize(from.data());
            benchmark::DoNotOptimize(subject.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * mailCount);
}
BENCHMARK(BM_displayTextsOf50000Headers)->Unit(benchmark::kMillisecond);

// The first click on Subject: decoding, collation keys and the sort, from an
// order unrelated to the subjects.
void BM_sort50000MailsByDecodedSubject(benchmark::State& state) {
    // Fixes the default locale before the model exists, so that collation based on it does not
    // vary with the settings of the machine.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The model is given a pointer to this list, so the list is declared first and outlives it.
    TMails mails = mailbox();
    MailListModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.setMails(&mails); // rows in list order, no keys kept
        state.ResumeTiming();
        model.sort(MailListModel::SubjectColumn, Qt::AscendingOrder);
        benchmark::DoNotOptimize(model.mailAt(0));
    }
    state.SetItemsProcessed(state.iterations() * mailCount);
}
BENCHMARK(BM_sort50000MailsByDecodedSubject)->Unit(benchmark::kMillisecond);

// A later click on Subject, after a sort by another column: the keys are kept.
void BM_sort50000MailsByDecodedSubject_again(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TMails mails = mailbox();
    MailListModel model;
    model.setMails(&mails);
    // Builds the keys before timing starts. Calling setMails inside the loop would drop them and
    // turn this into the first-click case.
    model.sort(MailListModel::SubjectColumn, Qt::AscendingOrder);
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed; it puts the rows into size order, since otherwise the timed sort would start
        // from rows already sorted by subject.
        model.sort(MailListModel::SizeColumn, Qt::AscendingOrder);
        state.ResumeTiming();
        model.sort(MailListModel::SubjectColumn, Qt::AscendingOrder);
        benchmark::DoNotOptimize(model.mailAt(0));
    }
    state.SetItemsProcessed(state.iterations() * mailCount);
}
BENCHMARK(BM_sort50000MailsByDecodedSubject_again)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // No widget is created here, so a core application is enough and no display platform is
    // needed.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
