#pragma once

#include <QWidget>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class QPlainTextEdit;

// Collects the trace lines of a run and writes them to the log at the end.
// The lines are kept as bytes in a list; the window is never shown by the
// program (when it is, Memo1 shows the lines collected so far).
//
// Memory is bounded: at most limitBytes() of line text is kept (16 MiB by
// default), the first half for the start of the run (log-in, where trouble
// usually shows) and the second half for its latest lines; lines in between
// are counted and the log says how many were left out. One line keeps at most
// 64 KiB. A normal run stays far below the limit and loses nothing.
class TTraceForm : public QWidget {
    Q_OBJECT
public:
    explicit TTraceForm(QWidget* parent = nullptr);

    // One trace text: each of its lines (ended by LF or CR LF) becomes one line.
    void traceLine(const std::string& text);

    // Writes every kept line followed by CR LF to path, replacing the content of an
    // earlier file, with mode 0600. Refuses a symbolic link and a file that is not the
    // user's own. False (and why, when asked) when it could not be written.
    bool saveLog(const std::string& path, std::string* error = nullptr) const;
    // saveLog, telling the user in an error box when the log cannot be written.
    void saveLogOrTell(const std::string& path) const;

    // The kept lines in order, with the note about left-out lines if any.
    std::vector<std::string> lines() const;
    std::size_t droppedLines() const { return dropped_; }
    void clear();

    void setLimitBytes(std::size_t bytes);
    std::size_t limitBytes() const { return limit_; }

    static constexpr std::size_t maxLineBytes = 64 * 1024;

    QPlainTextEdit* Memo1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void keepLine(const std::string& line);

    std::vector<std::string> head_;
    std::deque<std::string> tail_;
    std::size_t headBytes_ = 0;
    std::size_t tailBytes_ = 0;
    std::size_t dropped_ = 0;
    std::size_t limit_ = 16 * 1024 * 1024;
};

extern TTraceForm* traceForm;
