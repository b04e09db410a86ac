#pragma once

#include "platform/json_document.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// JSON text for plain records. A record names its fields once, in order, through a visitor:
//
//   struct Example {
//       int a = 1;
//       std::vector<int> d{0, 0};
//       template <class V> void VisitFields(V& v) { v("a", a); v("d", d); }
//   };
//   std::string text = WriteJsonRecord(example);              // {"a":1,"d":[0,0]}
//   JsonReadResult result = OverwriteJsonRecord(text, example);
//
// Field kinds: bool, std::int32_t, float, double, std::string and std::vector of any of
// these. A record may also give a const VisitFields; without one it is copied for writing.
// The helpers never log: the caller decides what a warning is worth.

namespace tamboro::platform {

/// What OverwriteJsonRecord found.
struct JsonReadResult {
    /// True when the text was a JSON object, so fields with a matching member were replaced.
    bool isObject = false;
    /// When isObject is false: the parse error, or what the text held instead of an object.
    std::string error;
    /// One text per member that had the wrong kind of value and was not taken, e.g.
    /// "member \"metroSpeed\": expected a 32-bit integer, found a string \"fast\"".
    std::vector<std::string> warnings;

    /// An object whose members were all taken.
    bool IsClean() const { return isObject && warnings.empty(); }
};

/// How one field kind is written and read. Read returns what was found instead, when the
/// value does not fit, and leaves `field` untouched then.
template <class T>
struct JsonField {
    static_assert(!std::is_same_v<T, T>, "this field kind has no JSON form: use bool, "
                                         "std::int32_t, float, double, std::string or a "
                                         "std::vector of these");
};

namespace json_record_detail {

using Json = nlohmann::ordered_json;

// A short description of a value, for warnings: "a string \"fast\"", "a number 1.5", "null".
inline std::string DescribeValue(const Json& value) {
    constexpr std::size_t kMaxShown = 40;
    const auto shown = [&] {
        std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (text.size() <= kMaxShown) {
            return text;
        }
        std::size_t cut = kMaxShown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) {
            --cut; // keep whole UTF-8 characters
        }
        return text.substr(0, cut) + "...";
    };
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::string:
        return "a string " + shown();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number " + shown();
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    return "a value of no JSON kind";
}

// Writes members in visiting order.
class Writer {
public:
    template <class T>
    void operator()(std::string_view name, const T& field) {
        object_[std::string(name)] = JsonField<T>::Write(field);
    }
    Json Take() && { return std::move(object_); }

private:
    Json object_ = Json::object();
};

// Replaces each visited field whose member has a fitting value.
class Reader {
public:
    Reader(const Json& object, std::vector<std::string>& warnings)
        : object_(object), warnings_(warnings) {}

    template <class T>
    void operator()(std::string_view name, T& field) {
        const auto member = object_.find(std::string(name));
        if (member == object_.end()) {
            return;
        }
        if (std::optional<std::string> found = JsonField<T>::Read(*member, field)) {
            warnings_.push_back("member \"" + std::string(name) + "\": expected " +
                                JsonField<T>::One() + ", found " + *found);
        }
    }

private:
    const Json& object_;
    std::vector<std::string>& warnings_;
};

template <class R>
concept ConstVisitable = requires(const R& record, Writer& writer) {
    record.VisitFields(writer);
};

} // namespace json_record_detail

template <>
struct JsonField<bool> {
    static std::string One() { return "a boolean"; }
    static std::string Many() { return "booleans"; }
    static nlohmann::ordered_json Write(bool field) { return field; }
    static std::optional<std::string> Read(const nlohmann::ordered_json& value, bool& field) {
        if (!value.is_boolean()) {
            return json_record_detail::DescribeValue(value);
        }
        field = value.get<bool>();
        return std::nullopt;
    }
};

template <>
struct JsonField<std::int32_t> {
    static std::string One() { return "a 32-bit integer"; }
    static std::string Many() { return "32-bit integers"; }
    static nlohmann::ordered_json Write(std::int32_t field) { return field; }
    static std::optional<std::string> Read(const nlohmann::ordered_json& value,
                                           std::int32_t& field) {
        // Only integer tokens count: 90.0 is a float in the text, so it does not fit.
        if (!value.is_number_integer()) {
            return json_record_detail::DescribeValue(value);
        }
        using Limits = std::numeric_limits<std::int32_t>;
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= std::uint64_t{Limits::max()}
                              : value.get<std::int64_t>() >= Limits::min() &&
                                    value.get<std::int64_t>() <= Limits::max();
        if (!fits) {
            return value.dump() + ", outside the 32-bit range";
        }
        field = value.get<std::int32_t>();
        return std::nullopt;
    }
};

template <>
struct JsonField<double> {
    static std::string One() { return "a number"; }
    static std::string Many() { return "numbers"; }
    static nlohmann::ordered_json Write(double field) { return field; }
    static std::optional<std::string> Read(const nlohmann::ordered_json& value, double& field) {
        if (!value.is_number()) {
            return json_record_detail::DescribeValue(value);
        }
        field = value.get<double>();
        return std::nullopt;
    }
};

template <>
struct JsonField<float> {
    static std::string One() { return "a number"; }
    static std::string Many() { return "numbers"; }
    /// Writes the shortest text that reads back as the same float ("0.1", not
    /// "0.10000000149011612").
    static nlohmann::ordered_json Write(float field) {
        if (!std::isfinite(field)) {
            return static_cast<double>(field); // written as null, as the library does
        }
        std::array<char, 32> text{};
        const auto written = std::to_chars(text.data(), text.data() + text.size(), field);
        double shortest = 0.0;
        std::from_chars(text.data(), written.ptr, shortest);
        return shortest;
    }
    static std::optional<std::string> Read(const nlohmann::ordered_json& value, float& field) {
        if (!value.is_number()) {
            return json_record_detail::DescribeValue(value);
        }
        const double number = value.get<double>();
        if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            return value.dump() + ", outside the float range";
        }
        field = static_cast<float>(number);
        return std::nullopt;
    }
};

template <>
struct JsonField<std::string> {
    static std::string One() { return "a string"; }
    static std::string Many() { return "strings"; }
    /// Bytes that are not UTF-8 cannot be JSON text; the writer replaces them with U+FFFD.
    static nlohmann::ordered_json Write(const std::string& field) { return field; }
    static std::optional<std::string> Read(const nlohmann::ordered_json& value,
                                           std::string& field) {
        if (!value.is_string()) {
            return json_record_detail::DescribeValue(value);
        }
        field = value.get<std::string>();
        return std::nullopt;
    }
};

/// An array replaces the whole vector, whatever its length; one unfitting element keeps the
/// whole field as it was.
template <class T>
struct JsonField<std::vector<T>> {
    static std::string One() { return "an array of " + JsonField<T>::Many(); }
    static std::string Many() { return "arrays of " + JsonField<T>::Many(); }
    static nlohmann::ordered_json Write(const std::vector<T>& field) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const T& element : field) {
            array.push_back(JsonField<T>::Write(element));
        }
        return array;
    }
    static std::optional<std::string> Read(const nlohmann::ordered_json& value,
                                           std::vector<T>& field) {
        if (!value.is_array()) {
            return json_record_detail::DescribeValue(value);
        }
        std::vector<T> elements;
        elements.reserve(value.size());
        for (std::size_t index = 0; index < value.size(); ++index) {
            T element{};
            if (std::optional<std::string> found = JsonField<T>::Read(value[index], element)) {
                return *found + " at index " + std::to_string(index);
            }
            elements.push_back(std::move(element));
        }
        field = std::move(elements);
        return std::nullopt;
    }
};

/// The record as a JSON object, members in visiting order.
template <class R>
nlohmann::ordered_json ToJsonObject(const R& record) {
    json_record_detail::Writer writer;
    if constexpr (json_record_detail::ConstVisitable<R>) {
        record.VisitFields(writer);
    } else {
        R copy = record; // VisitFields is not const; the writer only reads the copy
        copy.VisitFields(writer);
    }
    return std::move(writer).Take();
}

/// The record as compact JSON text: members in visiting order, no spaces.
/// @code
///   WriteJsonRecord(Example{});   // {"a":1,"d":[0,0]}
/// @endcode
template <class R>
std::string WriteJsonRecord(const R& record) {
    return ToJsonObject(record).dump(-1, ' ', false,
                                     nlohmann::ordered_json::error_handler_t::replace);
}

/// Replaces the fields of `record` from a parsed value; see OverwriteJsonRecord.
template <class R>
JsonReadResult OverwriteFromJsonObject(const nlohmann::ordered_json& value, R& record) {
    JsonReadResult result;
    if (!value.is_object()) {
        result.error = "the text holds " + json_record_detail::DescribeValue(value) +
                       ", expected a JSON object";
        return result;
    }
    result.isObject = true;
    json_record_detail::Reader reader(value, result.warnings);
    record.VisitFields(reader);
    return result;
}

/// Replaces each field of `record` that has a member of the same name and a fitting value.
/// Fields without a member, or whose member has the wrong kind of value (each reported as
/// a warning), keep their values; unknown members are ignored. Text that is not a JSON
/// object leaves the record untouched and says why in `error`.
/// @code
///   const JsonReadResult result = OverwriteJsonRecord(R"({"a":5})", example);  // a == 5
/// @endcode
template <class R>
JsonReadResult OverwriteJsonRecord(std::string_view text, R& record) {
    const ParsedJson<nlohmann::ordered_json> parsed = ParseJsonValue<nlohmann::ordered_json>(text);
    if (parsed.fault) {
        JsonReadResult result;
        result.error =
            "not valid JSON at " + parsed.fault->place.Describe() + ": " + parsed.fault->reason;
        return result;
    }
    return OverwriteFromJsonObject(parsed.value, record);
}

} // namespace tamboro::platform
