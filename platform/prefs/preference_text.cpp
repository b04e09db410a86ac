#include "platform/prefs/preference_text.h"

#include <algorithm>
#include <cstddef>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <utility>

namespace tamboro::platform {
namespace {

using Json = nlohmann::json;

struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
};

// `position` counts the bytes read up to and including the offending one.
TextPlace PlaceOfByte(std::string_view text, std::size_t position) {
    const std::size_t index = std::min(position == 0 ? 0 : position - 1, text.size());
    const std::string_view before = text.substr(0, index);
    const std::size_t lastNewline = before.rfind('\n');
    return {
        .line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')),
        .column = lastNewline == std::string_view::npos ? index + 1 : index - lastNewline,
    };
}

// The library's message without its "[json.exception...] parse error at ...: " prefix,
// since the place is reported separately.
std::string ParseErrorReason(std::string_view message) {
    if (message.starts_with("[json.exception.")) {
        const std::size_t end = message.find("] ");
        if (end != std::string_view::npos) {
            message.remove_prefix(end + 2);
        }
    }
    if (message.starts_with("parse error")) {
        const std::size_t colon = message.find(": ");
        if (colon != std::string_view::npos) {
            message.remove_prefix(colon + 2);
        }
    }
    return std::string(message);
}

// Accepts exactly one object whose members are all strings, and stops at the first value
// that breaks that, so deeply nested or huge faulty files cost nothing extra.
class PreferenceSax {
public:
    explicit PreferenceSax(std::string_view text) : text_(text) {}

    PreferenceTextParse Take() && { return std::move(result_); }

    bool null() { return WrongValue("null"); }
    bool boolean(bool /*value*/) { return WrongValue("a boolean"); }
    bool number_integer(Json::number_integer_t /*value*/) { return WrongValue("a number"); }
    bool number_unsigned(Json::number_unsigned_t /*value*/) { return WrongValue("a number"); }
    bool number_float(Json::number_float_t /*value*/, const Json::string_t& /*text*/) {
        return WrongValue("a number");
    }
    bool binary(Json::binary_t& /*value*/) { return WrongValue("binary data"); }
    bool start_array(std::size_t /*size*/) { return WrongValue("an array"); }
    bool end_array() { return true; }

    bool start_object(std::size_t /*size*/) {
        if (insideRoot_) {
            return WrongValue("an object");
        }
        insideRoot_ = true;
        return true;
    }
    bool end_object() {
        insideRoot_ = false;
        return true;
    }
    bool key(Json::string_t& key) {
        key_ = std::move(key);
        return true;
    }
    bool string(Json::string_t& value) {
        if (!insideRoot_) {
            return WrongValue("a string");
        }
        const bool inserted = result_.values.insert_or_assign(key_, std::move(value)).second;
        if (!inserted) {
            result_.warnings.push_back(
                fmt::format("key \"{}\" appears more than once; the last value is used", key_));
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const Json::exception& error) {
        const TextPlace place = PlaceOfByte(text_, position);
        return Fail(fmt::format("not valid JSON at line {}, column {}: {}", place.line,
                                place.column, ParseErrorReason(error.what())));
    }

private:
    bool WrongValue(std::string_view kind) {
        if (!insideRoot_) {
            return Fail(fmt::format("the top level holds {}, expected an object", kind));
        }
        return Fail(fmt::format("member \"{}\" holds {}, expected a string", key_, kind));
    }
    bool Fail(std::string fault) {
        result_.values.clear();
        result_.fault = std::move(fault);
        return false;
    }

    std::string_view text_;
    PreferenceTextParse result_;
    std::string key_;
    bool insideRoot_ = false;
};

} // namespace

PreferenceTextParse ParsePreferenceText(std::string_view text) {
    PreferenceSax sax(text);
    // The parser reports every fault through the handler; it does not throw.
    Json::sax_parse(text.data(), text.data() + text.size(), &sax);
    return std::move(sax).Take();
}

std::string FormatPreferenceText(const PreferenceValues& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    return object.dump(2) + '\n';
}

bool IsStorableText(std::string_view text) {
    // Ask the serializer itself, so what is accepted here is exactly what it can write.
    try {
        static_cast<void>(Json(std::string(text)).dump());
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

} // namespace tamboro::platform
