/*
 * Keeps a log of trace lines in memory within a byte limit, and shows or saves it. Incoming text
 * is split into lines; the first ones fill head_ up to half the limit, later ones go to tail_,
 * which drops its oldest. The window and the saved file both take their text from lines(), and the
 * window shows the log as it stood when it was opened.
 */
#include "app/TraceForm.h"

#include "util/DisplayText.h"
#include "util/MessageBoxes.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TTraceForm* traceForm = nullptr;

TTraceForm::TTraceForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TraceForm"));
    setWindowTitle(tr("Trace Form"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    resize(435, 343);
}

void TTraceForm::traceLine(const std::string& text) {
    // A server reply arrives with its own line ends, a multi-line one with several:
    // each of its lines is one line of the log.
    std::size_t start = 0;
    // "a\r\nb\r\n" gives "a" and "b": the third pass starts at 6, the text's size, and adds
    // nothing. An empty text is kept as one empty line.
    for (;;) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        // Nothing after the final line end: no empty line for it.
        if (!(last && start == text.size() && start > 0))
            keepLine(text.substr(start, stop - start));
        if (last)
            break;
        start = end + 1;
    }
}

void TTraceForm::keepLine(const std::string& line) {
    std::string kept = line.size() > maxLineBytes ? line.substr(0, maxLineBytes) + " ..." : line;
    const std::size_t half = limit_ / 2;
    // Once tail_ holds a line, head_ takes no more, or the order would break. With a limit of 100
    // and 45 bytes in head_, a line of 10 goes to tail_, and so does a following line of 3.
    if (tail_.empty() && headBytes_ + kept.size() <= half) {
        headBytes_ += kept.size();
        head_.push_back(std::move(kept));
        return;
    }
    tailBytes_ += kept.size();
    tail_.push_back(std::move(kept));
    // The newest line stays even when it alone exceeds half the limit.
    while (tailBytes_ > half && tail_.size() > 1) {
        tailBytes_ -= tail_.front().size();
        tail_.pop_front();
        ++dropped_;
    }
}

std::vector<std::string> TTraceForm::lines() const {
    std::vector<std::string> out(head_.begin(), head_.end());
    if (dropped_ > 0)
        out.push_back("*** " + std::to_string(dropped_) + " trace lines left out ***");
    out.insert(out.end(), tail_.begin(), tail_.end());
    return out;
}

bool TTraceForm::saveLog(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    // Never through a symbolic link or into someone else's file: the log holds the
    // user id, the server, its replies and the mail list, so it is private too.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        if (errno == ELOOP)
            return fail("it is a symbolic link");
        return fail(std::strerror(errno));
    }
    struct stat st {};
    // Checked on the open descriptor, not the path, so the answer holds for the very file written
    // below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("it is not a regular file");
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        return fail("it belongs to another user");
    }
    std::string all;
    for (const std::string& l : lines()) {
        all += l;
        all += "\r\n";
    }
    // Emptied only after the checks, so a refused file keeps its content. The mode given to open
    // applies only to a new file; fchmod sets it on an existing one.
    bool ok = ::fchmod(fd, 0600) == 0 && ::ftruncate(fd, 0) == 0;
    // write may take only part of the data, so the loop goes on from done.
    for (std::size_t done = 0; ok && done < all.size();) {
        const ssize_t n = ::write(fd, all.data() + done, all.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    // Read before close, which can change errno.
    const int writeErrno = errno;
    // close comes first in the condition so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        return fail(std::strerror(writeErrno ? writeErrno : EIO));
    return true;
}

void TTraceForm::saveLogOrTell(const std::string& path) const {
    std::string why;
    if (!saveLog(path, &why))
        errorBox(tr("The trace log %1 could not be written: %2.")
                     .arg(toDisplay(path), toDisplay(why))
                     .toStdString());
}

void TTraceForm::clear() {
    head_.clear();
    tail_.clear();
    headBytes_ = tailBytes_ = dropped_ = 0;
}

void TTraceForm::setLimitBytes(std::size_t bytes) {
    // Lines already kept are not trimmed here; the new limit counts from the next keepLine.
    limit_ = bytes;
}

void TTraceForm::showEvent(QShowEvent* event) {
    QStringList text;
    for (const std::string& l : lines())
        text << toPlainDisplay(l);
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
    QWidget::showEvent(event);
}
