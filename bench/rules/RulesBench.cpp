// The rules as the list applies them before it is shown: 50,000 mails (real
// header shapes, every one with the spam filter's fields) against 1,000 list
// entries and 100 rules; and one mail whose subject and one named field are a
// hostile megabyte, against the same rules plus patterns that explode on a
// backtracking engine.
#include "bench/mail/MailCorpus.h"
#include "mail/HeaderParser.h"
#include "rules/ApplyRules.h"
#include "rules/RuleEngine.h"
#include "rules/RuleInputs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const words[] = {
    "meeting", "agenda",  "invoice",    "report",   "quarterly", "figures",  "update",  "account",
    "order",   "shipped", "newsletter", "december", "offer",     "security", "notice",  "password",
    "reset",   "project", "status",     "draft",    "review",    "budget",   "holiday", "schedule"};
const char* const domains[] = {"example.org",     "mail.example.net", "lists.example.com",
                               "corp.example.de", "example.co.jp",    "post.example.fr"};

std::vector<std::string> corpus() {
    return readMailCorpus(VELMORA_MAIL_CORPUS);
}

template <std::size_t N> const char* pick(std::mt19937& rnd, const char* const (&list)[N]) {
    return list[rnd() % N];
}

// 500 friends and 500 blocked senders: mostly addresses, then domains and
// wildcards of each kind.
Rules benchRules() {
    std::mt19937 rnd(7);
    Rules r;
    for (int i = 0; i < 1000; ++i) {
        std::string entry;
        const int kind = int(rnd() % 20);
        const std::string domain = std::string("d") + std::to_string(i) + "." + pick(rnd, domains);
        if (kind < 12)
            entry = "user" + std::to_string(i) + "@" + domain;
        else if (kind < 15)
            entry = domain;
        else if (kind < 17)
            entry = "*@" + domain;
        else if (kind < 19)
            entry = "*." + domain;
        else
            entry = "news" + std::to_string(i) + "*@*." + pick(rnd, domains);
        (i % 2 ? r.blocked : r.friends).push_back(entry);
    }
    r.spamFlag = r.spamStatus = r.spamScore = r.rspamdAction = r.rspamdScore = r.dmarcFail = true;
    // Where users put their rules: mostly the subject and the sender.
    const char* const fields[] = {"Subject", "Subject", "Subject", "From",     "From",
                                  "To",      "Cc",      "List-Id", "X-Mailer", "Subject"};
    for (int i = 0; i < 100; ++i) {
        UserRule rule;
        rule.field = pick(rnd, fields);
        rule.action = i % 10 == 0 ? ruleKeep : ruleMark;
        const int kind = int(rnd() % 10);
        if (kind < 5) {
            rule.test = ruleContains;
            rule.text = std::string(pick(rnd, words)) + " " + pick(rnd, words);
        } else if (kind < 7) {
            rule.test = ruleIs;
            rule.text = "someone" + std::to_string(i) + "@" + pick(rnd, domains);
        } else if (kind < 9) {
            rule.test = ruleMatches;
            rule.text = std::string("^(re|fwd): .*") + pick(rnd, words) + "\\s+\\d{2,}";
        } else {
            rule.test = ruleSizeAbove;
            rule.sizeLimit = 5000000 + i * 1000;
        }
        r.rules.push_back(rule);
    }
    return r;
}

// The receiving server's filter writes its fields on top of every mail; one in
// ten is spam.
std::string filtered(const std::string& mail, std::mt19937& rnd, bool spam) {
    const double score = spam ? 5.0 + double(rnd() % 100) / 10.0 : double(rnd() % 60) / 10.0 - 2.0;
    const char* flag = spam ? "YES" : "NO";
    return std::string("X-Spam-Flag: ") + flag + "\r\nX-Spam-Score: " + std::to_string(score) +
           "\r\nX-Spam-Status: No, score=" + std::to_string(score) +
           " required=99.0 tests=NONE\r\nAuthentication-Results: pop.example.net;\r\n"
           " spf=pass smtp.mailfrom=example.org; dkim=pass; dmarc=pass\r\n" +
           mail;
}

TMails mailbox(std::size_t count) {
    const std::vector<std::string> texts = corpus();
    std::mt19937 rnd(11);
    TMails mails;
    mails.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto mail = std::make_unique<TMail>();
        parseMail(filtered(texts[i % texts.size()], rnd, rnd() % 10 == 0), *mail);
        mail->size = int(rnd() % 200000);
        mails.push_back(std::move(mail));
    }
    return mails;
}

void BM_applyRules(benchmark::State& state) {
    TMails mails = mailbox(std::size_t(state.range(0)));
    const RuleEngine engine(benchRules());
    int marked = 0;
    for (auto _ : state) {
        marked = applyRules(engine, mails, RulePass::newList);
        benchmark::DoNotOptimize(marked);
    }
    state.counters["marked"] = marked;
    state.counters["mails/s"] =
        benchmark::Counter(double(state.iterations() * mails.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_applyRules)->Arg(50000)->Unit(benchmark::kMillisecond);

// As the list is first shown: the engine built from the settings and the
// mailbox judged once, its automata still cold, each mail's inputs read from
// its header, and the reasons written into records that have none yet.
void BM_firstPass(benchmark::State& state) {
    TMails mails = mailbox(std::size_t(state.range(0)));
    const Rules rules = benchRules();
    int marked = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& mail : mails) {
            mail->ruleReason = std::string();
            mail->markedForDeletion = mail->ruleMarked = false;
        }
        auto inputs = std::make_unique<RuleInputs>();
        state.ResumeTiming();
        marked = applyRules(RuleEngine(rules), mails, RulePass::newList, *inputs);
        benchmark::DoNotOptimize(marked);
        state.PauseTiming();
        bytes = inputs->bytes();
        inputs.reset();
        state.ResumeTiming();
    }
    state.counters["marked"] = marked;
    state.counters["inputBytes/mail"] = double(bytes) / double(mails.size());
}
BENCHMARK(BM_firstPass)->Arg(50000)->Unit(benchmark::kMillisecond);

// The user changes the rules while the list is open (and sorted otherwise
// than it came): the engine built again and the list judged from the inputs
// kept since it was shown. Two sets of rules take turns, so marks do change.
void BM_rulesChanged(benchmark::State& state) {
    TMails mails = mailbox(std::size_t(state.range(0)));
    Rules rules[2] = {benchRules(), benchRules()};
    rules[1].rules.erase(rules[1].rules.begin(), rules[1].rules.begin() + 10);
    rules[1].blocked.resize(rules[1].blocked.size() / 2);
    RuleInputs inputs;
    applyRules(RuleEngine(rules[0]), mails, RulePass::newList, inputs);
    if (state.range(1))
        std::shuffle(mails.begin(), mails.end(), std::mt19937(5));
    int marked = 0;
    int turn = 0;
    for (auto _ : state) {
        marked = applyRules(RuleEngine(rules[++turn % 2]), mails, RulePass::rulesChanged, inputs);
        benchmark::DoNotOptimize(marked);
    }
    state.counters["marked"] = marked;
    state.counters["inputBytes/mail"] = double(inputs.bytes()) / double(mails.size());
}
BENCHMARK(BM_rulesChanged)->Args({50000, 0})->Args({50000, 1})->Unit(benchmark::kMillisecond);

// Rules change while the list is open: the engine is built again.
void BM_compileRules(benchmark::State& state) {
    const Rules rules = benchRules();
    for (auto _ : state) {
        RuleEngine engine(rules);
        benchmark::DoNotOptimize(&engine);
    }
}
BENCHMARK(BM_compileRules)->Unit(benchmark::kMillisecond);

Rules hostileRules() {
    Rules r = benchRules();
    for (const char* pattern : {"^(a+)+$", "(a|aa)*b", "(a*)*(a*)*c", "(x+x+)+y", "(.*a){20}z"}) {
        for (const char* field : {"Subject", "X-Long"}) {
            UserRule rule;
            rule.field = field;
            rule.test = ruleMatches;
            rule.text = pattern;
            r.rules.push_back(rule);
        }
    }
    return r;
}

// arg 0: a run of "a"; 1: "x" runs (for "(x+x+)+y"); 2: words that nearly match the rules.
void BM_hostileMegabyte(benchmark::State& state) {
    std::string text;
    const std::size_t size = 1 << 20;
    std::mt19937 rnd(3);
    while (text.size() < size) {
        switch (state.range(0)) {
        case 0:
            text += 'a';
            break;
        case 1:
            text += "xxxxxxxxxxxxxxx ";
            break;
        default:
            text += std::string("re: ") + pick(rnd, words) + " 1 ";
        }
    }
    TMail mail;
    parseMail(filtered("From: a@b.example\r\nSubject: " + text + "\r\nX-Long: " + text + "\r\n\r\n",
                       rnd, false),
              mail);
    const RuleEngine engine(hostileRules());
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.evaluate(mail));
    state.SetBytesProcessed(std::int64_t(state.iterations() * 2 * text.size()));
}
BENCHMARK(BM_hostileMegabyte)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
