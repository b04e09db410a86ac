/*
 * Turns preference values into JSON text and back. Reading is driven by parser events:
 * PreferenceSax gathers members as they arrive, and a callback that returns false stops the parse.
 * The outcome travels in one PreferenceTextParse, which holds either values or a fault.
 */
#include "platform/prefs/preference_text.h"

#include "platform/json_document.h"

#include <algorithm>
#include <cstddef>
#include <fmt/format.h>
#include <utility>

namespace tamboro::platform {
namespace {

// Accepts exactly one object whose members are all strings, and stops at the first value
// that breaks that, so deeply nested or huge faulty files cost nothing extra.
class PreferenceSax {
public:
    // Moves the result out, so the handler must not be used afterwards.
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
        // An object inside the root is refused here, so the one object that can ever be open is
        // the root and a flag is enough instead of a depth counter.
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
        // The key arrives in an event before its value, so it is kept for the insert and for
        // messages.
        key_ = std::move(key);
        return true;
    }
    bool string(Json::string_t& value) {
        if (!insideRoot_) {
            return WrongValue("a string");
        }
        // The flag is false when the key was already there: {"a":"1","a":"2"} ends with a = "2"
        // and one warning.
        const bool inserted = result_.values.insert_or_assign(key_, std::move(value)).second;
        if (!inserted) {
            result_.warnings.push_back(
                fmt::format("key \"{}\" appears more than once; the last value is used", key_));
        }
        return true;
    }

    void SyntaxFault(const JsonSyntaxFault& fault) {
        Fail(fmt::format("not valid JSON at {}: {}", fault.place.Describe(), fault.reason));
    }

private:
    bool WrongValue(std::string_view kind) {
        if (!insideRoot_) {
            return Fail(fmt::format("the top level holds {}, expected an object", kind));
        }
        return Fail(fmt::format("member \"{}\" holds {}, expected a string", key_, kind));
    }
    bool Fail(std::string fault) {
        // Members read before the fault are dropped, so a caller never sees half a file as values.
        result_.values.clear();
        result_.fault = std::move(fault);
        return false;
    }

    PreferenceTextParse result_;
    std::string key_;
    bool insideRoot_ = false;
};

} // namespace

PreferenceTextParse ParsePreferenceText(std::string_view text) {
    PreferenceSax sax;
    if (const std::optional<JsonSyntaxFault> fault = ParseJsonEvents(text, sax)) {
        sax.SyntaxFault(*fault);
    }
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
        // With its default settings dump() throws type_error on invalid UTF-8; the text it makes
        // is not needed.
        static_cast<void>(Json(std::string(text)).dump());
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

} // namespace tamboro::platform
