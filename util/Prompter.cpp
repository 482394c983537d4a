/*
 * Sends a prompt request to the installed handler, or to the real Qt dialogs when none is set.
 * showRealPrompt picks by the request's kind between a message box and a file dialog; both run
 * modally in exec() and return once the user has answered. A reply starts out as "no" with an
 * empty path, so cancelling needs no handling of its own. The widgets tie the real dialogs to the
 * GUI thread.
 */
#include "util/Prompter.h"

#include "util/DisplayText.h"
#include "util/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Built on first use, so a handler can be installed even while other static objects are being
// constructed.
PromptHandler& currentHandler() {
    static PromptHandler handler;
    return handler;
}

// A modal window comes first: a box raised over an open dialog must belong to that dialog, not to
// the window it blocks. Null, when no window is active, gives a dialog without a parent.
QWidget* dialogParent() {
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

PromptReply showBox(const PromptRequest& request) {
    QMessageBox box(dialogParent());
    // Qt would otherwise guess the format and could render markup found in a server's text.
    box.setTextFormat(Qt::PlainText);
    box.setText(toPlainDisplay(request.text, true));
    PromptReply reply;
    switch (request.kind) {
    case PromptKind::Confirm: {
        box.setWindowTitle(QCoreApplication::translate("Prompter", "Confirm"));
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // button() finds only buttons that setStandardButtons has already created, so the texts
        // are set after it.
        box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("Prompter", "&Yes"));
        box.button(QMessageBox::No)->setText(QCoreApplication::translate("Prompter", "&No"));
        box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("Prompter", "Cancel"));
        box.setDefaultButton(QMessageBox::Yes);
        // Escape and closing the window count as Cancel, which leaves reply.yes false.
        box.setEscapeButton(QMessageBox::Cancel);
        box.exec();
        reply.yes = box.clickedButton() == box.button(QMessageBox::Yes);
        return reply;
    }
    case PromptKind::Error:
        box.setWindowTitle(QCoreApplication::translate("Prompter", "Error"));
        box.setIcon(QMessageBox::Critical);
        break;
    default:
        box.setWindowTitle(QCoreApplication::translate("Prompter", "Information"));
        box.setIcon(QMessageBox::Information);
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return reply;
}

// Strips leading stars and dots: "*.txt", ".txt" and "txt" give "txt", while "*.*" gives an empty
// string, for which no default suffix is set.
QString suffixOf(const std::string& ext) {
    QString s = toDisplay(ext);
    while (s.startsWith(QLatin1Char('*')) || s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    return s;
}

PromptReply showFileDialog(const PromptRequest& request) {
    const FileDialogOptions& o = request.file;
    QFileDialog dlg(dialogParent(), toPlainDisplay(o.title),
                    QFile::decodeName(o.initialDir.c_str()));
    const bool save = request.kind == PromptKind::SaveFile;
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !o.confirmOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = toQtNameFilters(o.filter);
    if (!filters.isEmpty())
        dlg.setNameFilters(filters);
    const QString suffix = suffixOf(o.defaultExt);
    // An open dialog would append the suffix to a chosen name without one
    // (a program file usually has none), so only a save dialog gets it.
    if (save && !suffix.isEmpty() && suffix != QLatin1String("*"))
        dlg.setDefaultSuffix(suffix);
    if (!o.fileName.empty())
        dlg.selectFile(QFile::decodeName(o.fileName.c_str()));
    if (o.executablesFirst && !filters.isEmpty()) {
        // Only the widget dialog filters by the execute bit; a desktop's own
        // dialog shows every file under the first filter's label.
        const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs;
        // The dialog opens on the first filter, so the execute bit is applied here already; the
        // connection below handles later changes. AllDirs keeps folders listed whatever the name
        // patterns say.
        dlg.setFilter(all | QDir::Executable);
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg,
                         [&dlg, first = filters.first(), all](const QString& chosen) {
                             dlg.setFilter(chosen == first ? all | QDir::Executable : all);
                         });
    }
    PromptReply reply;
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        reply.path = QFile::encodeName(dlg.selectedFiles().first()).toStdString();
    return reply;
}

} // namespace

// The result is not empty: showRealPrompt stands in when no handler was installed, so the caller
// can call it or pass it back to restore the former behaviour.
PromptHandler setPromptHandler(PromptHandler handler) {
    PromptHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    if (!previous)
        previous = showRealPrompt;
    return previous;
}

PromptReply prompt(const PromptRequest& request) {
    const PromptHandler& h = currentHandler();
    return h ? h(request) : showRealPrompt(request);
}

// Does not consult the installed handler, so a handler may forward requests here without calling
// itself again.
PromptReply showRealPrompt(const PromptRequest& request) {
    switch (request.kind) {
    case PromptKind::OpenFile:
    case PromptKind::SaveFile:
        return showFileDialog(request);
    default:
        return showBox(request);
    }
}
