/*
 * Turns texts into byte strings whose plain byte order is the locale's sort order, so a sort needs
 * no collator calls while comparing. The keys are appended to one block, and a span per entry
 * records where its key lies. The collator is opened by the first set after a reset, and resize
 * must have made room for an entry before it is set. Setting an entry again appends a new key; the
 * old bytes stay until reset.
 */
#include "ui/MailListSortKeys.h"

#include <unicode/ucol.h>

MailListSortKeys::~MailListSortKeys() {
    if (collator_)
        ucol_close(collator_);
}

void MailListSortKeys::reset(const QLocale& locale) {
    if (collator_)
        ucol_close(collator_);
    // Cleared so that neither a locale without a collator nor the destructor closes it a second
    // time.
    collator_ = nullptr;
    opened_ = false;
    locale_ = locale;
    bytes_.clear();
    spans_.clear();
}

void MailListSortKeys::resize(std::size_t count) {
    // About what the keys of subjects and senders take, so the block seldom moves.
    if (bytes_.empty())
        bytes_.reserve(count * 48);
    spans_.resize(count);
}

// As QCollator sets up ICU for a case-insensitive comparison: canonical
// equivalence on, differences of case ignored, accents not.
void MailListSortKeys::open() {
    // Set before trying, so a locale that fails is not tried again for every text.
    opened_ = true;
    if (locale_.language() == QLocale::C)
        return;
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(
        locale_.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1().constData(),
        &status);
    if (U_FAILURE(status)) {
        collator_ = nullptr;
        return;
    }
    ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator_, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    // ICU calls do nothing once status holds a failure, so one check covers both settings.
    if (U_FAILURE(status)) {
        ucol_close(collator_);
        collator_ = nullptr;
    }
}

void MailListSortKeys::set(std::size_t i, const QString& text, std::uint64_t stamp) {
    if (!opened_)
        open();
    Span& span = spans_[i];
    span.stamp = stamp;
    span.offset = static_cast<std::uint32_t>(bytes_.size());
    if (!collator_) {
        // No collator for the locale: code point order of the case-folded text.
        const QByteArray folded = text.toCaseFolded().toUtf8();
        bytes_.append(folded.constData(), static_cast<std::size_t>(folded.size()));
        span.size = static_cast<std::uint32_t>(folded.size());
        return;
    }
    const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<std::int32_t>(text.size());
    if (buffer_.size() < 64 + 4 * static_cast<std::size_t>(length))
        buffer_.resize(64 + 4 * static_cast<std::size_t>(length));
    std::int32_t size = ucol_getSortKey(collator_, chars, length, buffer_.data(),
                                        static_cast<std::int32_t>(buffer_.size()));
    // ICU returns the size needed even when the key did not fit, so the second call has room.
    if (size > static_cast<std::int32_t>(buffer_.size())) {
        buffer_.resize(static_cast<std::size_t>(size));
        size = ucol_getSortKey(collator_, chars, length, buffer_.data(), size);
    }
    bytes_.append(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::size_t>(size));
    span.size = static_cast<std::uint32_t>(size);
}

MailListSortKeys::Key MailListSortKeys::key(std::size_t i) const {
    const Span& span = spans_[i];
    const char* bytes = bytes_.data() + span.offset;
    std::uint64_t head = 0;
    // Big-endian with zero padding, so comparing numbers compares bytes: 41 42 (hex) gives
    // 0x4142000000000000.
    for (std::uint32_t b = 0; b < 8; ++b)
        head = head << 8 | (b < span.size ? static_cast<unsigned char>(bytes[b]) : 0u);
    return {head, bytes, span.size};
}

void MailListSortKeys::permute(const std::vector<std::uint32_t>& order) {
    // Only the spans move: with order {2, 0, 1}, entry 0 takes old entry 2's span.
    std::vector<Span> spans(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        spans[i] = spans_[order[i]];
    spans_.swap(spans);
}
