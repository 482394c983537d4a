/*
 * Encodes and flushes each text, so prompts without a newline show at once.
 */
#include "app/ConsoleOutput.h"

#include <QByteArray>

void print(std::FILE* to, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), to);
    std::fflush(to);
}
