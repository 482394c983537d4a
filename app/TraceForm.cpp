#include "app/TraceForm.h"

#include "util/DisplayText.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QVBoxLayout>

TTraceForm* traceForm = nullptr;

TTraceForm::TTraceForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TraceForm"));
    setWindowTitle(QStringLiteral("Trace Form"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    resize(435, 343);
}

void TTraceForm::traceLine(const std::string& line) {
    std::string kept = line.size() > maxLineBytes ? line.substr(0, maxLineBytes) + " ..." : line;
    const std::size_t half = limit_ / 2;
    if (tail_.empty() && headBytes_ + kept.size() <= half) {
        headBytes_ += kept.size();
        head_.push_back(std::move(kept));
        return;
    }
    tailBytes_ += kept.size();
    tail_.push_back(std::move(kept));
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

bool TTraceForm::saveLog(const std::string& path) const {
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const std::string& l : lines()) {
        file.write(l.data(), static_cast<qint64>(l.size()));
        file.write("\r\n", 2);
    }
    return file.commit();
}

void TTraceForm::clear() {
    head_.clear();
    tail_.clear();
    headBytes_ = tailBytes_ = dropped_ = 0;
}

void TTraceForm::setLimitBytes(std::size_t bytes) {
    limit_ = bytes;
}

void TTraceForm::showEvent(QShowEvent* event) {
    QStringList text;
    for (const std::string& l : lines())
        text << toPlainDisplay(l);
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
    QWidget::showEvent(event);
}
