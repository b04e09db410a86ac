/*
 * Turns kit map JSON into a checked KitMap, or into an Error that says where the text went wrong.
 * LoadKitMap reads the file and hands its bytes to ParseKitMap, which parses them and passes the
 * root value down through the readers for sounds, sequencers and notes. Each reader wraps its JSON
 * object in an ObjectReader, which checks member names, types and ranges and builds the path used
 * in messages. The first problem found is thrown as a KitMapProblem, so a caller gets either a
 * complete kit or one error. Sounds are read before sequencers, because a note's key is looked up
 * among them.
 */
#include "platform/sequencer/kit_map.h"

#include "platform/files.h"
#include "platform/json_document.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <initializer_list>
#include <set>

namespace tamboro::platform {
namespace {

/// Thrown inside the parser only; ParseKitMap turns it into an Error.
struct KitMapProblem {
    // Path from the root, such as "sounds[1].gmNote", or "top level" for the root itself.
    std::string place;
    std::string expected;
    std::string got;
};

// Shows the value as JSON text, so a string keeps its quotes and "36" can be told from 36. Text
// over 40 bytes is cut, which keeps a misplaced array or object from flooding the message.
std::string Describe(const Json& value) {
    std::string text = value.dump();
    constexpr std::size_t kLongest = 40;
    if (text.size() > kLongest) {
        text = text.substr(0, kLongest) + "...";
    }
    return text;
}

// Callers may pass a plain int or string as `got`: it converts to a Json value and is printed as
// one, so a string appears in quotes.
[[noreturn]] void Fail(const std::string& place, const std::string& expected, const Json& got) {
    throw KitMapProblem{place, expected, Describe(got)};
}

// Separate from Fail because there is no JSON value to describe.
[[noreturn]] void FailMissing(const std::string& place, const std::string& expected) {
    throw KitMapProblem{place, expected, "nothing (member missing)"};
}

/// A JSON object being read: knows its place in the file and which members are allowed.
class ObjectReader {
public:
    ObjectReader(const Json& value, std::string place,
                 std::initializer_list<std::string_view> allowed)
        : value_(value), place_(std::move(place)) {
        // Checked before the loop below, since items() on an array would yield its indices as
        // names and report a misleading unknown member.
        if (!value_.is_object()) {
            Fail(PlaceOrRoot(), "an object", value_);
        }
        // Unknown names are refused before any member is read, so a misspelt optional member is an
        // error instead of silently leaving the default in force.
        for (const auto& [name, member] : value_.items()) {
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
                std::string names;
                for (std::string_view candidate : allowed) {
                    names += names.empty() ? "" : ", ";
                    names += candidate;
                }
                throw KitMapProblem{Place(name), "one of the members " + names,
                                    "unknown member \"" + name + "\""};
            }
        }
    }

    std::string Place(std::string_view member) const {
        // The root has an empty place, so its members are named without a leading dot: "sounds",
        // but "sounds[1].gain" further down.
        return place_.empty() ? std::string(member) : place_ + "." + std::string(member);
    }
    bool Has(std::string_view member) const { return value_.contains(member); }
    const Json& Member(std::string_view member, const std::string& expected) const {
        if (!Has(member)) {
            FailMissing(Place(member), expected);
        }
        // The reference points into the parsed document and is valid only as long as that
        // document.
        return value_.at(member);
    }

    int Int(std::string_view member, int low, int high) const {
        return IntValue(Member(member, Range(low, high)), Place(member), low, high);
    }
    double Number(std::string_view member, double low, double high) const {
        const std::string expected = fmt::format("a number {}..{}", low, high);
        const Json& value = Member(member, expected);
        if (!value.is_number() || value.get<double>() < low || value.get<double>() > high) {
            Fail(Place(member), expected, value);
        }
        return value.get<double>();
    }
    double NumberOr(std::string_view member, double low, double high, double fallback) const {
        // The fallback covers an absent member only; one that is present but null or out of range
        // still fails. The fallback itself is not checked against the range.
        return Has(member) ? Number(member, low, high) : fallback;
    }
    std::string Text(std::string_view member) const {
        const Json& value = Member(member, "a non-empty string");
        if (!value.is_string() || value.get<std::string>().empty()) {
            Fail(Place(member), "a non-empty string", value);
        }
        return value.get<std::string>();
    }
    std::string TextOr(std::string_view member, std::string fallback) const {
        return Has(member) ? Text(member) : fallback;
    }
    const Json& Array(std::string_view member) const {
        const Json& value = Member(member, "an array");
        if (!value.is_array()) {
            Fail(Place(member), "an array", value);
        }
        return value;
    }

    static std::string Range(int low, int high) {
        return fmt::format("an integer {}..{}", low, high);
    }
    static int IntValue(const Json& value, const std::string& place, int low, int high) {
        // Only JSON integers pass: 4.0 is refused even though its value is whole. The comparison
        // is made as long long, so a number too large for int is caught before it is narrowed
        // below.
        if (!value.is_number_integer() || value.get<long long>() < low ||
            value.get<long long>() > high) {
            Fail(place, Range(low, high), value);
        }
        return value.get<int>();
    }

private:
    std::string PlaceOrRoot() const { return place_.empty() ? "top level" : place_; }

    // Held by reference, so a reader must not outlive the JSON value it was given.
    const Json& value_;
    std::string place_;
};

std::string Indexed(const std::string& place, std::size_t index) {
    return fmt::format("{}[{}]", place, index);
}

std::vector<int> ReadIntList(const ObjectReader& reader, std::string_view member, int low, int high,
                             std::vector<int> fallback) {
    if (!reader.Has(member)) {
        return fallback;
    }
    const Json& array = reader.Array(member);
    // An empty list is an error rather than a request for the default, so callers can rely on at
    // least one value.
    if (array.empty()) {
        Fail(reader.Place(member), "a non-empty array", array);
    }
    std::vector<int> values;
    for (std::size_t i = 0; i < array.size(); ++i) {
        values.push_back(
            ObjectReader::IntValue(array[i], Indexed(reader.Place(member), i), low, high));
    }
    return values;
}

ClickTone ReadClick(const Json& value, const std::string& place) {
    const ObjectReader reader(value, place, {"frequency", "decay"});
    ClickTone click;
    click.frequency = reader.Number("frequency", 200.0, 12000.0);
    click.decay = reader.Number("decay", 0.001, 0.1);
    return click;
}

KitSound ReadSound(const Json& value, const std::string& place) {
    const ObjectReader reader(value, place,
                              {"key", "name", "gmNote", "click", "gain", "velocityExponent", "pan",
                               "layers", "variants", "choke", "seconds"});
    KitSound sound;
    sound.key = reader.Int("key", 0, 127);
    sound.name = reader.TextOr("name", fmt::format("key {}", sound.key));
    if (reader.Has("click")) {
        // A sound has exactly one source: a click beside a gmNote is refused here, and without a
        // click the gmNote is required below. A click leaves gmNote at its default of -1.
        if (reader.Has("gmNote")) {
            Fail(reader.Place("gmNote"), "no gmNote beside a click", value.at("gmNote"));
        }
        sound.click = ReadClick(value.at("click"), reader.Place("click"));
    } else {
        sound.gmNote = reader.Int("gmNote", 0, 127);
    }
    sound.gain = static_cast<float>(reader.NumberOr("gain", 0.0, 4.0, 1.0));
    sound.velocityExponent = static_cast<float>(reader.NumberOr("velocityExponent", 0.5, 4.0, 2.0));
    sound.pan = static_cast<float>(reader.NumberOr("pan", -1.0, 1.0, 0.0));
    sound.layers = ReadIntList(reader, "layers", 1, 127, {127});
    for (std::size_t i = 1; i < sound.layers.size(); ++i) {
        // Equal neighbours fail too: [50, 90, 90] is reported at layers[2] as expecting a velocity
        // above 90.
        if (sound.layers[i] <= sound.layers[i - 1]) {
            Fail(Indexed(reader.Place("layers"), i),
                 fmt::format("a velocity above {} (layers ascend)", sound.layers[i - 1]),
                 sound.layers[i]);
        }
    }
    sound.variants = ReadIntList(reader, "variants", -60, 0, {0});
    sound.chokeGroup = reader.TextOr("choke", "");
    sound.seconds = reader.NumberOr("seconds", 0.05, 10.0, 1.5);
    return sound;
}

// Needs `sequencer.length` already set and the sounds of `kit` already read, as both are used to
// check the note.
SequencerNote ReadNote(const Json& value, const std::string& place, const KitSequencer& sequencer,
                       const KitMap& kit) {
    const ObjectReader reader(value, place, {"key", "step", "endStep", "velocity"});
    SequencerNote note;
    note.key = reader.Int("key", 0, 127);
    if (kit.FindSound(note.key) == nullptr) {
        Fail(reader.Place("key"), "the key of one of the sounds", note.key);
    }
    const std::string stepRange =
        fmt::format("a number 0..{} (below the length)", sequencer.length);
    const Json& step = reader.Member("step", stepRange);
    // Written out instead of using Number() because the upper bound is exclusive: with length 16,
    // step 15.5 is accepted and 16 is refused. Fractional steps are allowed.
    if (!step.is_number() || step.get<double>() < 0.0 ||
        step.get<double>() >= static_cast<double>(sequencer.length)) {
        Fail(reader.Place("step"), stepRange, step);
    }
    note.startStep = step.get<float>();
    // The lower bound is the note's own start, so a note can't end before it begins, though it may
    // end past the loop's length. Without the member a note lasts one step: step 3.5 gives endStep
    // 4.5.
    note.endStep = static_cast<float>(
        reader.NumberOr("endStep", note.startStep, 1024.0, note.startStep + 1.0));
    note.velocity = static_cast<float>(reader.NumberOr("velocity", 0.0, 1.0, 1.0));
    return note;
}

KitSequencer ReadSequencer(const Json& value, const std::string& place, const KitMap& kit) {
    const ObjectReader reader(value, place, {"name", "length", "stepsPerBeat", "gain", "notes"});
    KitSequencer sequencer;
    sequencer.name = reader.Text("name");
    // Read before the notes, whose steps are checked against it.
    sequencer.length = reader.Int("length", 1, 64);
    sequencer.stepsPerBeat = reader.Int("stepsPerBeat", 1, 16);
    sequencer.gain = static_cast<float>(reader.NumberOr("gain", 0.0, 4.0, 1.0));
    if (reader.Has("notes")) {
        const Json& notes = reader.Array("notes");
        if (notes.size() > static_cast<std::size_t>(kMaxNotesPerSequencer)) {
            Fail(reader.Place("notes"), fmt::format("at most {} notes", kMaxNotesPerSequencer),
                 fmt::format("{} notes", notes.size()));
        }
        for (std::size_t i = 0; i < notes.size(); ++i) {
            sequencer.notes.push_back(
                ReadNote(notes[i], Indexed(reader.Place("notes"), i), sequencer, kit));
        }
    }
    return sequencer;
}

KitMap ReadKitMap(const Json& root) {
    const ObjectReader reader(root, "", {"version", "masterGain", "sounds", "sequencers"});
    KitMap kit;
    // Called for its check alone: a missing version, or one other than 1, ends the parse here.
    reader.Int("version", 1, 1);
    kit.masterGain = static_cast<float>(reader.NumberOr("masterGain", 0.0, 4.0, 1.0));

    const Json& sounds = reader.Array("sounds");
    if (sounds.empty()) {
        Fail("sounds", "at least one sound", sounds);
    }
    std::set<int> keys;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        KitSound sound = ReadSound(sounds[i], Indexed("sounds", i));
        // insert() reports false in `second` when the key is already in the set, so the later of
        // two sounds with the same key is the one named in the error.
        if (!keys.insert(sound.key).second) {
            Fail(Indexed("sounds", i) + ".key", "a key not used by an earlier sound", sound.key);
        }
        kit.sounds.push_back(std::move(sound));
    }

    // The member is required but the array may be empty, unlike "sounds": a kit without sequencers
    // is valid.
    const Json& sequencers = reader.Array("sequencers");
    if (sequencers.size() > static_cast<std::size_t>(kMaxSequencers)) {
        Fail("sequencers", fmt::format("at most {} sequencers", kMaxSequencers),
             fmt::format("{} sequencers", sequencers.size()));
    }
    for (std::size_t i = 0; i < sequencers.size(); ++i) {
        KitSequencer sequencer = ReadSequencer(sequencers[i], Indexed("sequencers", i), kit);
        // Looked up before the new sequencer is added, otherwise it would find itself.
        if (kit.FindSequencer(sequencer.name) != nullptr) {
            Fail(Indexed("sequencers", i) + ".name", "a name not used by an earlier sequencer",
                 sequencer.name);
        }
        kit.sequencers.push_back(std::move(sequencer));
    }
    return kit;
}

} // namespace

// Linear search; the pointer refers into `sounds` and is invalidated when that vector grows or the
// kit is destroyed. Returns nullptr for an unknown key.
const KitSound* KitMap::FindSound(int key) const {
    const auto found = std::find_if(sounds.begin(), sounds.end(),
                                    [key](const KitSound& sound) { return sound.key == key; });
    return found == sounds.end() ? nullptr : &*found;
}

const KitSequencer* KitMap::FindSequencer(std::string_view name) const {
    const auto found =
        std::find_if(sequencers.begin(), sequencers.end(),
                     [name](const KitSequencer& sequencer) { return sequencer.name == name; });
    return found == sequencers.end() ? nullptr : &*found;
}

Result<KitMap> ParseKitMap(std::string_view text, const std::string& source) {
    const ParsedJson<Json> parsed = ParseJsonValue(text);
    // Text that isn't valid JSON is reported by its place in the text, while the problems caught
    // below are named by member path.
    if (parsed.fault) {
        return Error{fmt::format("{}: {}: expected valid JSON ({})", source,
                                 parsed.fault->place.Describe(), parsed.fault->reason)};
    }
    try {
        KitMap kit = ReadKitMap(parsed.value);
        kit.source = source;
        // The kit holds its own copies of names and numbers, so it does not depend on `parsed`,
        // which ends with this function.
        return kit;
    } catch (const KitMapProblem& problem) {
        return Error{fmt::format("{}: {}: expected {}, got {}", source, problem.place,
                                 problem.expected, problem.got)};
    }
}

// Failing to read the file and failing to parse it both come back as an Error beginning with the
// path, because the path is also passed on as the source.
Result<KitMap> LoadKitMap(const std::string& path) {
    const FileContent content = ReadWholeFile(path, MAX_TEXT_FILE_BYTES);
    switch (content.kind) {
    case FileContent::Kind::Missing:
        return Error{
            fmt::format("{}: expected a readable kit map file (No such file or directory)", path)};
    case FileContent::Kind::Failed:
        return Error{
            fmt::format("{}: expected a readable kit map file ({})", path, content.fault->reason)};
    case FileContent::Kind::Read:
        break;
    }
    return ParseKitMap(content.bytes, path);
}

std::string DefaultKitMapPath() {
    return FindAssetsFolder().File("kit_map.json").string();
}

} // namespace tamboro::platform
