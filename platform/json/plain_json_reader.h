#pragma once

// A quick reader for the plain JSON that authored files hold, giving the same events as the
// full reader (platform/json_document.h). It reads no further than it is sure: on anything
// outside the plain subset it gives up, and the caller reads the text again with the full
// reader, which also words and places every syntax fault. The plain subset: strings of
// valid UTF-8 without \u escapes, numbers of at most 18 digits before the fraction, and
// nesting no deeper than MAX_JSON_DEPTH + 1.

#include "platform/json_document.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamboro::platform {

enum class PlainJsonRead {
    Read,    ///< the whole text was read, every event given
    Stopped, ///< the handler returned false from an event
    GaveUp,  ///< the text is not plain JSON (or not JSON): read it with the full reader
};

template <class Handler>
class PlainJsonReader {
public:
    PlainJsonReader(std::string_view text, Handler& handler) : text_(text), handler_(handler) {}

    PlainJsonRead Read() {
        const Step value = Value(0);
        if (value != Step::Ok) {
            return value == Step::Stopped ? PlainJsonRead::Stopped : PlainJsonRead::GaveUp;
        }
        SkipWhitespace();
        return at_ == text_.size() ? PlainJsonRead::Read : PlainJsonRead::GaveUp;
    }

private:
    enum class Step { Ok, Stopped, GaveUp };

    // The full reader turns longer integers into floats, or fails on them.
    static constexpr std::size_t MAX_INTEGER_DIGITS = 18;
    // The full reader hands the depth check to the handler; this one only bounds recursion.
    static constexpr std::size_t MAX_DEPTH = MAX_JSON_DEPTH + 1;
    // The count the full reader gives start_object and start_array: unknown.
    static constexpr std::size_t UNKNOWN_SIZE = static_cast<std::size_t>(-1);

    static Step Given(bool accepted) { return accepted ? Step::Ok : Step::Stopped; }

    void SkipWhitespace() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
                return;
            }
            ++at_;
        }
    }

    // Skips whitespace, then takes `c` if it comes next.
    bool Take(char c) {
        SkipWhitespace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    Step Value(std::size_t depth) {
        SkipWhitespace();
        if (at_ == text_.size()) {
            return Step::GaveUp;
        }
        switch (text_[at_]) {
        case '{':
            return Object(depth);
        case '[':
            return Array(depth);
        case '"':
            if (!String()) {
                return Step::GaveUp;
            }
            return Given(handler_.string(buffer_));
        case 't':
            return Literal("true") ? Given(handler_.boolean(true)) : Step::GaveUp;
        case 'f':
            return Literal("false") ? Given(handler_.boolean(false)) : Step::GaveUp;
        case 'n':
            return Literal("null") ? Given(handler_.null()) : Step::GaveUp;
        default:
            return Number();
        }
    }

    Step Object(std::size_t depth) {
        if (depth >= MAX_DEPTH) {
            return Step::GaveUp;
        }
        ++at_; // '{'
        if (!handler_.start_object(UNKNOWN_SIZE)) {
            return Step::Stopped;
        }
        if (Take('}')) {
            return Given(handler_.end_object());
        }
        do {
            SkipWhitespace();
            if (at_ == text_.size() || text_[at_] != '"' || !String()) {
                return Step::GaveUp;
            }
            if (!handler_.key(buffer_)) {
                return Step::Stopped;
            }
            if (!Take(':')) {
                return Step::GaveUp;
            }
            if (const Step member = Value(depth + 1); member != Step::Ok) {
                return member;
            }
        } while (Take(','));
        return Take('}') ? Given(handler_.end_object()) : Step::GaveUp;
    }

    Step Array(std::size_t depth) {
        if (depth >= MAX_DEPTH) {
            return Step::GaveUp;
        }
        ++at_; // '['
        if (!handler_.start_array(UNKNOWN_SIZE)) {
            return Step::Stopped;
        }
        if (Take(']')) {
            return Given(handler_.end_array());
        }
        do {
            if (const Step element = Value(depth + 1); element != Step::Ok) {
                return element;
            }
        } while (Take(','));
        return Take(']') ? Given(handler_.end_array()) : Step::GaveUp;
    }

    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    static bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

    // The length of the UTF-8 sequence of a non-ASCII character at `at`, 0 when it is not one
    // (overlong forms, surrogates and values past U+10FFFF are not).
    std::size_t Utf8Length(std::size_t at) const {
        const auto byte = [this, at](std::size_t i) {
            return at + i < text_.size() ? static_cast<unsigned char>(text_[at + i]) : 0U;
        };
        const unsigned first = byte(0);
        unsigned low = 0x80U; // the bounds of the second byte
        unsigned high = 0xBFU;
        std::size_t length = 0;
        if (first >= 0xC2U && first <= 0xDFU) {
            length = 2;
        } else if (first >= 0xE0U && first <= 0xEFU) {
            length = 3;
            low = first == 0xE0U ? 0xA0U : 0x80U;
            high = first == 0xEDU ? 0x9FU : 0xBFU;
        } else if (first >= 0xF0U && first <= 0xF4U) {
            length = 4;
            low = first == 0xF0U ? 0x90U : 0x80U;
            high = first == 0xF4U ? 0x8FU : 0xBFU;
        } else {
            return 0;
        }
        if (byte(1) < low || byte(1) > high) {
            return 0;
        }
        for (std::size_t i = 2; i < length; ++i) {
            if (!IsContinuation(static_cast<unsigned char>(byte(i)))) {
                return 0;
            }
        }
        return length;
    }

    // Reads the string starting at the quote under `at_` into buffer_.
    bool String() {
        ++at_; // '"'
        buffer_.clear();
        std::size_t runStart = at_;
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                buffer_.append(text_.substr(runStart, at_ - runStart));
                ++at_;
                return true;
            }
            if (c < 0x20U) {
                return false;
            }
            if (c < 0x80U && c != '\\') {
                ++at_;
                continue;
            }
            if (c >= 0x80U) {
                const std::size_t length = Utf8Length(at_);
                if (length == 0) {
                    return false;
                }
                at_ += length;
                continue;
            }
            buffer_.append(text_.substr(runStart, at_ - runStart));
            if (at_ + 1 == text_.size()) {
                return false;
            }
            const char escaped = Unescaped(text_[at_ + 1]);
            if (escaped == '\0') {
                return false;
            }
            buffer_.push_back(escaped);
            at_ += 2;
            runStart = at_;
        }
        return false;
    }

    // The character an escape "\c" stands for; NUL for \u (left to the full reader) and for
    // what is not an escape.
    static char Unescaped(char c) {
        switch (c) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '/':
            return '/';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            return '\0';
        }
    }

    std::size_t Digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            ++at_;
        }
        return at_ - start;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    Step Number() {
        const std::size_t start = at_;
        const bool negative = text_[at_] == '-';
        at_ += negative ? 1 : 0;
        const std::size_t integerStart = at_;
        const std::size_t integerDigits = Digits();
        if (integerDigits == 0 || integerDigits > MAX_INTEGER_DIGITS ||
            (integerDigits > 1 && text_[integerStart] == '0')) {
            return Step::GaveUp;
        }
        bool whole = true;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            whole = false;
            if (Digits() == 0) {
                return Step::GaveUp;
            }
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            whole = false;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            if (Digits() == 0) {
                return Step::GaveUp;
            }
        }
        const char* const first = text_.data() + start;
        const char* const last = text_.data() + at_;
        if (whole) {
            std::int64_t value = 0;
            std::from_chars(first, last, value); // 18 digits always fit
            return negative ? Given(handler_.number_integer(value))
                            : Given(handler_.number_unsigned(static_cast<std::uint64_t>(value)));
        }
        double value = 0.0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || !std::isfinite(value)) {
            return Step::GaveUp;
        }
        buffer_.assign(first, last);
        return Given(handler_.number_float(value, buffer_));
    }

    std::string_view text_;
    Handler& handler_;
    std::size_t at_ = 0;
    std::string buffer_; // the last string, key or number text read
};

/// Reads `text` with `handler` if it is plain JSON; see PlainJsonReader.
template <class Handler>
PlainJsonRead ReadPlainJson(std::string_view text, Handler& handler) {
    return PlainJsonReader<Handler>(text, handler).Read();
}

} // namespace tamboro::platform
