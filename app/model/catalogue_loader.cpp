/*
 * Turns a JSON catalogue of drum grooves into settings records, or into a list of faults that tell
 * where and what is wrong. LoadCatalogueFile reads the bytes and hands them to LoadCatalogueText,
 * which parses them and lets a CatalogueReader walk packs, variations and beats. A bad value does
 * not stop the walk: the reader notes a fault, uses a default and goes on, so one run can report
 * many faults. Settings are handed out only if the fault list is still empty at the end. Beat
 * strings are decoded through tables that are built at compile time from STROKE_MEMBERS.
 */
#include "app/model/catalogue_loader.h"

#include "app/model/onset_codes.h"
#include "app/model/tempo_range.h"
#include "platform/files.h"
#include "platform/json_document.h"
#include "platform/log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <utility>

namespace tamboro {
namespace {

using platform::IndexPath;
using platform::Json;
using platform::JsonDocument;
using platform::JsonProblem;
using platform::MemberPath;
using platform::QuoteForMessage;

constexpr std::string_view SKU_TEXT = "a non-empty SKU string";
constexpr std::string_view BEATS_TEXT = "a non-empty list of beats";
// The limits are written out here, while Feel compares with STRAIGHT_SWING_PERCENT and
// DOTTED_SWING_PERCENT; change them together.
constexpr std::string_view SWING_TEXT =
    "a swing amount in percent of the beat, a whole number from 50 (straight) to 75";
// Counted in bytes, not characters: in UTF-8 a letter outside ASCII uses two or more of the 60.
// LESSON_TEXT spells out the same number and must change with it.
constexpr std::size_t MAX_LESSON_BYTES = 60;
constexpr std::string_view LESSON_TEXT = "a line of what the groove trains, 1 to 60 bytes of text";
// Applies to one slot, summed over all drums that are not foot drums.
constexpr std::size_t MAX_HAND_STROKES = 2;
constexpr std::size_t BASIC_MEMBERS = 3; // "hh", "sn" and "bd"

// One letter of a voice's stroke string: the drum it strikes and how.
struct StrokeLetter {
    char letter;
    Drum drum;
    Hit hit;
};

// One member of a beat object: a voice written as four letters, '-' for no stroke.
struct StrokeMember {
    // Must be exactly two characters, because KeyCode packs it into one number; the static_assert
    // below enforces this.
    std::string_view key;
    // When true, a beat without this member gets a fault; when false, the voice is simply silent.
    bool required;
    // Points at one of the constexpr arrays below, which have static storage, so the span stays
    // valid for the whole run.
    std::span<const StrokeLetter> letters;
    // Used only in fault messages. It has four characters, and a triplet beat's message shows the
    // first three: "x-o-" becomes "x-o".
    std::string_view example;
};

// One string can fill two drum rows: "x-o-" strikes hihat in slot 0 and hihatOpen in slot 2. As a
// slot holds one letter, the two can't be struck together.
constexpr std::array HIHAT_LETTERS = {
    StrokeLetter{'x', Drum::hihat, Hit::normal},
    StrokeLetter{'X', Drum::hihat, Hit::accent},
    StrokeLetter{'g', Drum::hihat, Hit::ghost},
    StrokeLetter{'o', Drum::hihatOpen, Hit::normal},
    StrokeLetter{'O', Drum::hihatOpen, Hit::accent},
};
// The same letter can mean another drum in another voice, so a letter is looked up only in its own
// member's table. A letter that is not listed, such as 'C' here, makes the row a fault.
constexpr std::array SNARE_LETTERS = {
    StrokeLetter{'x', Drum::snare, Hit::normal},
    StrokeLetter{'X', Drum::snare, Hit::accent},
    StrokeLetter{'g', Drum::snare, Hit::ghost},
    StrokeLetter{'c', Drum::crossStick, Hit::normal},
};
// There is no ghost stroke for the kick, so a 'g' in a "bd" string is refused.
constexpr std::array KICK_LETTERS = {
    StrokeLetter{'x', Drum::kick, Hit::normal},
    StrokeLetter{'X', Drum::kick, Hit::accent},
};
constexpr std::array FOOT_LETTERS = {
    StrokeLetter{'x', Drum::hihatFoot, Hit::normal},
};
constexpr std::array RIDE_LETTERS = {
    StrokeLetter{'x', Drum::ride, Hit::normal},
    StrokeLetter{'X', Drum::ride, Hit::accent},
    StrokeLetter{'b', Drum::rideBell, Hit::normal},
    StrokeLetter{'B', Drum::rideBell, Hit::accent},
};
constexpr std::array CRASH_LETTERS = {
    StrokeLetter{'x', Drum::crash, Hit::normal},
    StrokeLetter{'X', Drum::crash, Hit::accent},
};
constexpr std::array HIGH_TOM_LETTERS = {
    StrokeLetter{'x', Drum::highTom, Hit::normal},
    StrokeLetter{'X', Drum::highTom, Hit::accent},
    StrokeLetter{'g', Drum::highTom, Hit::ghost},
};
constexpr std::array MID_TOM_LETTERS = {
    StrokeLetter{'x', Drum::midTom, Hit::normal},
    StrokeLetter{'X', Drum::midTom, Hit::accent},
    StrokeLetter{'g', Drum::midTom, Hit::ghost},
};
constexpr std::array FLOOR_TOM_LETTERS = {
    StrokeLetter{'x', Drum::floorTom, Hit::normal},
    StrokeLetter{'X', Drum::floorTom, Hit::accent},
    StrokeLetter{'g', Drum::floorTom, Hit::ghost},
};

// The voices of a beat object, in the order they are read.
constexpr std::array STROKE_MEMBERS = {
    StrokeMember{"hh", true, HIHAT_LETTERS, "x-o-"},
    StrokeMember{"sn", true, SNARE_LETTERS, "g-X-"},
    StrokeMember{"bd", true, KICK_LETTERS, "x---"},
    StrokeMember{"hf", false, FOOT_LETTERS, "-x-x"},
    StrokeMember{"rd", false, RIDE_LETTERS, "x-b-"},
    StrokeMember{"cr", false, CRASH_LETTERS, "x---"},
    StrokeMember{"t1", false, HIGH_TOM_LETTERS, "xx--"},
    StrokeMember{"t2", false, MID_TOM_LETTERS, "--xx"},
    StrokeMember{"t3", false, FLOOR_TOM_LETTERS, "xxxx"},
};
// An index into STROKE_MEMBERS, so it has to follow "hh" if that table is reordered.
constexpr std::size_t HIHAT_MEMBER = 0; // whose row's length tells a triplet beat

// A two-letter key as one number, so a beat's keys are matched without string compares.
constexpr unsigned KeyCode(std::string_view key) {
    // The first byte goes into the upper eight bits: "hh" is 0x68 twice and gives 0x6868. The
    // casts to unsigned char keep a byte above 127 from spreading its sign into the higher bits.
    // The key must hold at least two bytes, as nothing is checked here.
    return (static_cast<unsigned char>(key[0]) << 8U) | static_cast<unsigned char>(key[1]);
}

// Entry i belongs to STROKE_MEMBERS[i]. As the codes are computed from that table, a new voice
// needs no change here.
constexpr std::array<unsigned, STROKE_MEMBERS.size()> STROKE_KEY_CODES = [] {
    std::array<unsigned, STROKE_MEMBERS.size()> codes{};
    for (std::size_t i = 0; i < STROKE_MEMBERS.size(); ++i) {
        codes[i] = KeyCode(STROKE_MEMBERS[i].key);
    }
    return codes;
}();

// One past the last voice, so it can't be mistaken for a real index; test for it before using a
// result of VoiceIndex as a subscript.
constexpr std::size_t NO_VOICE = STROKE_MEMBERS.size();

// The index in STROKE_MEMBERS of the voice `key` names, or NO_VOICE.
constexpr std::size_t VoiceIndex(std::string_view key) {
    // This must come before KeyCode, which reads two bytes unchecked and ignores the rest: "h"
    // would be read past its end and "hhh" would pass for "hh".
    if (key.size() != 2) {
        return NO_VOICE;
    }
    const unsigned code = KeyCode(key);
    for (std::size_t i = 0; i < STROKE_KEY_CODES.size(); ++i) {
        if (STROKE_KEY_CODES[i] == code) {
            return i;
        }
    }
    return NO_VOICE;
}

// Stops the build when a key is not two characters long or when two members share one. VoiceIndex
// returns the first match, so the second of two equal keys would get the wrong index.
static_assert([] {
    for (std::size_t i = 0; i < STROKE_MEMBERS.size(); ++i) {
        if (STROKE_MEMBERS[i].key.size() != 2 || VoiceIndex(STROKE_MEMBERS[i].key) != i) {
            return false;
        }
    }
    return VoiceIndex("h") == NO_VOICE && VoiceIndex("hhh") == NO_VOICE;
}());

// What a voice's string may hold: "four characters of 'x', 'X', 'g' and '-', like ...", or
// for a triplet beat "three characters ... (a triplet beat: three notes to the quarter)".
std::string StrokesText(const StrokeMember& member, BeatGrid grid) {
    std::string letters;
    for (const StrokeLetter& letter : member.letters) {
        letters += fmt::format("'{}', ", letter.letter);
    }
    // Cuts the last comma and space: the kick's "'x', 'X', " becomes "'x', 'X'". This needs at
    // least one letter in the member, or the subtraction would wrap around.
    letters.resize(letters.size() - 2);
    if (grid == BeatGrid::triplets) {
        return fmt::format("three characters of {} and '-', like \"{}\" (a triplet beat: three "
                           "notes to the quarter)",
                           letters, member.example.substr(0, TRIPLET_SLOTS));
    }
    return fmt::format("four characters of {} and '-', like \"{}\"", letters, member.example);
}

using StrokeTextTable = std::array<std::string, STROKE_MEMBERS.size()>;

// StrokesText of every member of STROKE_MEMBERS, in its order, for each grid: made once, read
// for every beat.
const StrokeTextTable& StrokeTexts(BeatGrid grid) {
    // A local static is made on the first call, and the language guarantees that this happens once
    // even with several threads. Entry 0 is for sixteenths and entry 1 for triplets, the same
    // choice as in the return below.
    static const std::array<StrokeTextTable, 2> texts = [] {
        std::array<StrokeTextTable, 2> made;
        for (std::size_t i = 0; i < STROKE_MEMBERS.size(); ++i) {
            made[0][i] = StrokesText(STROKE_MEMBERS[i], BeatGrid::sixteenths);
            made[1][i] = StrokesText(STROKE_MEMBERS[i], BeatGrid::triplets);
        }
        return made;
    }();
    return texts[grid == BeatGrid::triplets ? 1 : 0];
}

constexpr std::string_view GRID_TEXT = "a beat grid: \"triplet\" or \"sixteenth\"";

// For each member of STROKE_MEMBERS and each byte: 1 + the index of that letter in the
// member's letters, or 0 when the byte is not one of them. A row's letters are then read
// without a search.
using LetterTable = std::array<std::uint8_t, 256>;
// In the "hh" table 'x' holds 1 and 'o' holds 4, which leads back to letters[3]. The '-' stays at
// 0 like any unknown byte, so ReadStrokes has to test for it before the lookup.
constexpr std::array<LetterTable, STROKE_MEMBERS.size()> LETTER_TABLES = [] {
    std::array<LetterTable, STROKE_MEMBERS.size()> tables{};
    for (std::size_t member = 0; member < STROKE_MEMBERS.size(); ++member) {
        const std::span<const StrokeLetter> letters = STROKE_MEMBERS[member].letters;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            tables[member][static_cast<unsigned char>(letters[i].letter)] =
                static_cast<std::uint8_t>(i + 1);
        }
    }
    return tables;
}();

// Reads `text` (one letter of STROKE_MEMBERS[memberIndex] per slot of `grid`) into `hits`;
// false when the length or a letter is not one of them.
bool ReadStrokes(std::string_view text, std::size_t memberIndex, BeatGrid grid, QuarterHits& hits) {
    // The length has to match the grid: "x-o" is refused on sixteenths and "x-o-" on triplets. The
    // fourth slot of a triplet row is left as the caller set it.
    if (text.size() != SlotsOf(grid)) {
        return false;
    }
    const std::span<const StrokeLetter> letters = STROKE_MEMBERS[memberIndex].letters;
    const LetterTable& table = LETTER_TABLES[memberIndex];
    for (std::size_t slot = 0; slot < text.size(); ++slot) {
        if (text[slot] == '-') {
            continue;
        }
        // Without the cast, a byte above 127 could become a negative index where char is signed.
        // With it, each possible byte falls within the 256 entries.
        const std::uint8_t found = table[static_cast<unsigned char>(text[slot])];
        if (found == 0) {
            // Strokes before the bad letter are already in the hits by now. The caller notes a
            // fault, which keeps the half-read beat out of the result.
            return false;
        }
        const StrokeLetter& letter = letters[found - 1U];
        // The letter picks the drum row, not the member: 'c' in an "sn" string writes to the
        // crossStick row and leaves the snare row alone.
        hits[DrumIndex(letter.drum)][slot] = letter.hit;
    }
    return true;
}
constexpr std::string_view FACE_TEXT =
    "a face kind: \"singleVoice\", \"doubleVoice\", \"latin\" or \"jazz\"";

// Takes the numbers from the constants, so the message follows when the limits change.
std::string TempoText() {
    return fmt::format("a tempo from {} to {} beats per minute", MIN_TEMPO, MAX_TEMPO);
}

// The "got ..." half of a fault message. Strings and numbers are shown with their value, but lists
// and objects only by kind, which keeps a message short. An empty list is named as such because
// NonEmptyList refuses it, and "a list" would not explain why.
std::string Describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::string:
        return "the string " + QuoteForMessage(value.get_ref<const std::string&>());
    case Json::value_t::array:
        return value.empty() ? "an empty list" : "a list";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "the number " + value.dump();
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    return "an unreadable value";
}

std::string MemberList(std::initializer_list<std::string_view> members) {
    return fmt::format("{}", fmt::join(members, ", "));
}

// The members a beat object may hold, in the order of STROKE_MEMBERS: made once.
const std::string& BeatMembersText() {
    static const std::string text = [] {
        std::vector<std::string_view> keys;
        for (const StrokeMember& member : STROKE_MEMBERS) {
            keys.push_back(member.key);
        }
        // Added by hand, since "grid" is no voice and so has no entry in STROKE_MEMBERS.
        keys.push_back("grid");
        return fmt::format("{}", fmt::join(keys, ", "));
    }();
    return text;
}

// Where a beat stands, made into text only for a fault: "packs[0].variations[2].even[5]".
struct BeatPlace {
    // A reference, so the string must outlive this object; Beats keeps its listPlace for the whole
    // loop.
    const std::string& list;
    std::size_t index;

    std::string Text() const { return IndexPath(list, index); }
};

// Reads the parsed document into records, noting every fault on the way.
class CatalogueReader {
public:
    // The fault list and the counter are held by reference and written as faults turn up, so they
    // must outlive the reader. The file name is copied.
    CatalogueReader(std::string_view fileName, std::vector<std::string>& faultList,
                    std::size_t& unlistedCount)
        : name(fileName), faults(faultList), unlisted(unlistedCount) {}

    // What comes back may be incomplete or hold defaults. It is fit for use only if no fault was
    // noted, which the caller has to check.
    SettingsData Read(const Json& root) {
        SettingsData settings;
        if (!ExpectObject(root, "", "an object", {"packs"})) {
            return settings;
        }
        const Json* packs = NonEmptyList(root, "", "packs", "a non-empty list of packs");
        if (packs == nullptr) {
            return settings;
        }
        for (std::size_t i = 0; i < packs->size(); ++i) {
            // A pack is left out only when its value is no object. One with faults inside is still
            // added, and the walk goes on to the next.
            if (std::optional<PackData> pack = ReadPack((*packs)[i], IndexPath("packs", i))) {
                settings.catalogue.availablePacks.push_back(std::move(*pack));
            }
        }
        return settings;
    }

    // Public because LoadCatalogueText also sends the parser's problems through it. Beyond
    // MAX_LISTED_FAULTS only the counter grows, and the listed faults stay as they are. An empty
    // place means the root and is written as "document".
    void Fault(std::string_view place, std::string_view what) {
        // A file of garbage can hold millions of faults; the first ones tell what is wrong.
        if (faults.size() >= MAX_LISTED_FAULTS) {
            ++unlisted;
            return;
        }
        // A line reads like "catalogue.json: packs[0].sku: missing; expected a non-empty SKU
        // string".
        faults.push_back(fmt::format("{}: {}: {}", name, place.empty() ? "document" : place, what));
    }

private:
    std::optional<PackData> ReadPack(const Json& value, const std::string& place) {
        if (!ExpectObject(value, place, "a pack object",
                          {"sku", "title", "description", "variations"})) {
            return std::nullopt;
        }
        PackData pack;
        pack.SKU = UniqueSku(value, place, packSkus, "pack");
        pack.packTitle = Text(value, place, "title", "a non-empty title string");
        // Tested first because Text notes a fault for an absent member, and a description may be
        // left out. If it is there, it must be a non-empty string.
        if (value.contains("description")) {
            pack.packDescription =
                Text(value, place, "description", "a non-empty description string");
        }
        const Json* variations =
            NonEmptyList(value, place, "variations", "a non-empty list of variations");
        if (variations != nullptr) {
            for (std::size_t i = 0; i < variations->size(); ++i) {
                // Uses the index from the file, not the position in pack.variations, which can lag
                // behind when an earlier entry was left out.
                const std::string variationPlace = IndexPath(MemberPath(place, "variations"), i);
                if (std::optional<VariationData> variation =
                        ReadVariation((*variations)[i], variationPlace)) {
                    pack.variations.push_back(std::move(*variation));
                }
            }
        }
        return pack;
    }

    std::optional<VariationData> ReadVariation(const Json& value, const std::string& place) {
        if (!ExpectObject(
                value, place, "a variation object",
                {"sku", "name", "face", "bpm", "sticking", "swing", "lesson", "even", "odd"})) {
            return std::nullopt;
        }
        VariationData variation;
        variation.SKU = UniqueSku(value, place, variationSkus, "variation");
        variation.variationName = Text(value, place, "name", "a non-empty name string");
        variation.spinnerType = Face(value, place);
        // Both template names follow from the face, so spinnerType has to be set before them.
        variation.panelTemplate = PanelTemplateName(variation.spinnerType);
        variation.playFaceTemplate = PlayFaceTemplateName(variation.spinnerType);
        variation.hearItBpm = Tempo(value, place);
        variation.shouldShowStickingLabels = Flag(value, place, "sticking");
        variation.feel = Feel(value, place);
        variation.lesson = Lesson(value, place);
        variation.evenData = Beats(value, place, "even");
        variation.oddData = Beats(value, place, "odd");
        // Looks at the JSON lists rather than the records, because there an absent or wrong list
        // can be told from a short one.
        ExpectEqualCounts(value, place);
        return variation;
    }

    std::vector<QuarterData> Beats(const Json& variation, const std::string& place,
                                   std::string_view key) {
        std::vector<QuarterData> beats;
        // A null list has its fault noted already, so the empty result needs no further message.
        const Json* list = NonEmptyList(variation, place, key, BEATS_TEXT);
        if (list == nullptr) {
            return beats;
        }
        const std::string listPlace = MemberPath(place, key);
        beats.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Each entry gives one record, even a faulty one, so index i means the same beat in
            // the records and in the file.
            beats.push_back(Beat((*list)[i], BeatPlace{listPlace, i}));
        }
        return beats;
    }

    QuarterData Beat(const Json& value, const BeatPlace& place) {
        if (!value.is_object()) {
            // Called only for its message, as the value is known to be no object. The member names
            // are written out here and have to match those in BeatMembersText.
            ExpectObject(value, place.Text(), "a beat object",
                         {"hh", "sn", "bd", "hf", "rd", "cr", "t1", "t2", "t3", "grid"});
            return {};
        }
        // One walk over the members finds each voice; a catalogue holds thousands of beats.
        std::array<const Json*, STROKE_MEMBERS.size()> voices{};
        const Json* gridMember = nullptr;
        // The loop must bind by reference: the addresses stored below have to point into the
        // parsed document, not at a copy that ends with each step.
        for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
            const std::string_view keyText = key;
            const std::size_t voice = VoiceIndex(keyText);
            if (voice != NO_VOICE) {
                voices[voice] = &member;
                continue;
            }
            if (keyText == "grid") {
                gridMember = &member;
                continue;
            }
            // An unknown member is noted, but the voices that were found are still read.
            Fault(place.Text(), fmt::format("expected only the members {}, got {}",
                                            BeatMembersText(), QuoteForMessage(key)));
        }
        const std::size_t gridMembers = gridMember != nullptr ? 1 : 0;
        // Has to wait for the end of the walk, since it may need both "grid" and "hh", and has to
        // come before the strokes, whose length depends on it.
        const BeatGrid grid = Grid(gridMember, voices[HIHAT_MEMBER], place);
        QuarterHits hits{};
        // Goes through all voices, not just those found, so that a missing required one is noted.
        // Faults come in the order of the table, whatever the order in the file.
        for (std::size_t member = 0; member < STROKE_MEMBERS.size(); ++member) {
            Strokes(voices[member], place, member, grid, hits);
        }
        // Hi-hat, snare and kick alone always leave a hand free.
        if (value.size() > BASIC_MEMBERS + gridMembers) {
            ExpectPlayable(hits, place);
        }
        return QuarterFromHits(hits, grid);
    }

    // A beat is on the triplet grid when its "grid" says "triplet", or when it has no "grid"
    // and its hi-hat row has three letters; every other beat is on sixteenths.
    BeatGrid Grid(const Json* grid, const Json* hihat, const BeatPlace& place) {
        if (grid == nullptr) {
            const bool threeLetters = hihat != nullptr && hihat->is_string() &&
                                      hihat->get_ref<const std::string&>().size() == TRIPLET_SLOTS;
            // No fault is noted here. A hi-hat row of two letters counts as sixteenths, and
            // Strokes then refuses its length.
            return threeLetters ? BeatGrid::triplets : BeatGrid::sixteenths;
        }
        if (grid->is_string() && grid->get_ref<const std::string&>() == "triplet") {
            return BeatGrid::triplets;
        }
        // Any other value is noted and treated as sixteenths, so the three-letter rows of such a
        // beat are reported as well.
        if (!grid->is_string() || grid->get_ref<const std::string&>() != "sixteenth") {
            Expected(MemberPath(place.Text(), "grid"), GRID_TEXT, *grid);
        }
        return BeatGrid::sixteenths;
    }

    // Reads one voice's strokes into `hits`; `value` is null when the member is absent, which
    // only an optional member may be.
    void Strokes(const Json* value, const BeatPlace& place, std::size_t memberIndex, BeatGrid grid,
                 QuarterHits& hits) {
        const StrokeMember& member = STROKE_MEMBERS[memberIndex];
        // Fetched for good rows too, which is cheap because StrokeTexts hands out a reference to
        // text made earlier.
        const std::string& expected = StrokeTexts(grid)[memberIndex];
        if (value == nullptr) {
            if (member.required) {
                Fault(MemberPath(place.Text(), member.key),
                      fmt::format("missing; expected {}", expected));
            }
            return;
        }
        const std::string* text =
            value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
        // The null test comes first, so ReadStrokes is called only for a string. A wrong type,
        // length or letter all give the same message.
        if (text == nullptr || !ReadStrokes(*text, memberIndex, grid, hits)) {
            Expected(MemberPath(place.Text(), member.key), expected, *value);
        }
    }

    // A beat two hands and two feet can play: at most two hand strokes in a slot, and never
    // the open hi-hat together with the foot that closes it.
    void ExpectPlayable(const QuarterHits& hits, const BeatPlace& place) {
        for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
            std::size_t handCount = 0;
            for (const Drum drum : ALL_DRUMS) {
                // The condition groups as (not a foot drum and struck) ? 1 : 0. A hi-hat, a snare
                // and a crash in the same slot add up to 3, which is over the limit.
                handCount += !IsFootDrum(drum) && IsHit(hits[DrumIndex(drum)][slot]) ? 1 : 0;
            }
            if (handCount > MAX_HAND_STROKES) {
                // The names are collected in a second pass, so a playable beat costs no
                // allocation.
                std::vector<std::string_view> hands;
                for (const Drum drum : ALL_DRUMS) {
                    if (!IsFootDrum(drum) && IsHit(hits[DrumIndex(drum)][slot])) {
                        hands.push_back(DrumName(drum));
                    }
                }
                Fault(place.Text(),
                      fmt::format("expected at most {} hand strokes in slot {}, got {} "
                                  "({})",
                                  MAX_HAND_STROKES, slot + 1, hands.size(),
                                  fmt::join(hands, ", ")));
            }
            // A separate test, because the hand count leaves out the foot. It needs an "hf"
            // member, which is not one of the basic three, so a beat that could fail here does get
            // checked.
            if (IsHit(hits[DrumIndex(Drum::hihatOpen)][slot]) &&
                IsHit(hits[DrumIndex(Drum::hihatFoot)][slot])) {
                Fault(place.Text(), fmt::format("expected the open hi-hat and the hi-hat foot in "
                                                "different slots, got both in slot {}",
                                                slot + 1));
            }
        }
    }

    void ExpectEqualCounts(const Json& variation, const std::string& place) {
        const auto even = variation.find("even");
        const auto odd = variation.find("odd");
        // Says nothing when a list is absent, of the wrong type or empty, since Beats has noted
        // that. The tests against end() must come before the iterators are used.
        if (even == variation.end() || odd == variation.end() || !even->is_array() ||
            !odd->is_array() || even->empty() || odd->empty() || even->size() == odd->size()) {
            return;
        }
        Fault(MemberPath(place, "odd"),
              fmt::format("expected as many beats as \"even\" ({}), got {}", even->size(),
                          odd->size()));
    }

    std::string UniqueSku(const Json& object, const std::string& place,
                          std::map<std::string, std::string>& seen, std::string_view kind) {
        std::string sku = Text(object, place, "sku", SKU_TEXT);
        // An empty result means that Text has noted a fault. Storing it would make the next
        // missing SKU look like a repeat.
        if (sku.empty()) {
            return sku;
        }
        const std::string skuPlace = MemberPath(place, "sku");
        // When the key exists, emplace changes nothing and returns the old entry. A third use is
        // therefore still reported against the place of the first.
        const auto [first, inserted] = seen.emplace(sku, skuPlace);
        if (!inserted) {
            Fault(skuPlace, fmt::format("expected a {} SKU used only once, got {} again (first "
                                        "at {})",
                                        kind, QuoteForMessage(sku), first->second));
        }
        return sku;
    }

    SpinnerType Face(const Json& variation, const std::string& place) {
        const Json* value = Member(variation, place, "face", FACE_TEXT);
        if (value == nullptr) {
            return SpinnerType::singleVoice;
        }
        std::optional<SpinnerType> type;
        if (value->is_string()) {
            type = SpinnerTypeFromName(value->get_ref<const std::string&>());
        }
        // Covers both a value that is no string and a string that names no known face.
        if (!type) {
            Expected(MemberPath(place, "face"), FACE_TEXT, *value);
            return SpinnerType::singleVoice;
        }
        return *type;
    }

    // Straight when "swing" is absent; else the amount in percent, a whole number 50..75.
    VariationFeel Feel(const Json& variation, const std::string& place) {
        VariationFeel feel;
        const auto found = variation.find("swing");
        if (found == variation.end()) {
            return feel;
        }
        // A number held as floating point, such as 60.0, is refused even though its value is
        // whole.
        const bool whole = found->is_number_integer() || found->is_number_unsigned();
        // Compared as 64 bits, before the narrowing below. An unsigned value too large for this
        // type turns negative and so falls under the lower limit. The 0 for other types is not
        // relied on, because the test of whole comes first.
        const std::int64_t percent = whole ? found->get<std::int64_t>() : 0;
        if (!whole || percent < STRAIGHT_SWING_PERCENT || percent > DOTTED_SWING_PERCENT) {
            Expected(MemberPath(place, "swing"), SWING_TEXT, *found);
            return feel;
        }
        feel.swingPercent = static_cast<std::int32_t>(percent);
        return feel;
    }

    // Empty when "lesson" is absent (the chooser then derives a line from the beats).
    std::string Lesson(const Json& variation, const std::string& place) {
        const auto found = variation.find("lesson");
        if (found == variation.end()) {
            return {};
        }
        // The type is tested first because get_ref throws on a value that is not a string. A
        // lesson may be left out, but an empty one is a fault.
        const bool fits = found->is_string() && !found->get_ref<const std::string&>().empty() &&
                          found->get_ref<const std::string&>().size() <= MAX_LESSON_BYTES;
        if (!fits) {
            Expected(MemberPath(place, "lesson"), LESSON_TEXT, *found);
            return {};
        }
        return found->get<std::string>();
    }

    float Tempo(const Json& variation, const std::string& place) {
        const Json* value = Member(variation, place, "bpm", TempoText());
        if (value == nullptr) {
            return 0.0F;
        }
        // Checked as a double, before the conversion to float.
        const double bpm = value->is_number() ? value->get<double>() : 0.0;
        // A value that is no number arrives here as 0.0, so this relies on 0 being outside the
        // tempo range.
        if (!IsTempoInRange(bpm)) {
            Expected(MemberPath(place, "bpm"), TempoText(), *value);
            return 0.0F;
        }
        return static_cast<float>(bpm);
    }

    // The member is required: absence is a fault here, unlike for "swing" and "lesson". Numbers
    // such as 0 and 1 are not taken as flags.
    bool Flag(const Json& object, const std::string& place, std::string_view key) {
        const Json* value = Member(object, place, key, "true or false");
        if (value == nullptr) {
            return false;
        }
        if (!value->is_boolean()) {
            Expected(MemberPath(place, key), "true or false", *value);
            return false;
        }
        return value->get<bool>();
    }

    // Returns an empty string only after noting a fault, because an empty value in the file is
    // refused too. UniqueSku relies on this.
    std::string Text(const Json& object, const std::string& place, std::string_view key,
                     std::string_view expected) {
        const Json* value = Member(object, place, key, expected);
        if (value == nullptr) {
            return {};
        }
        if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
            Expected(MemberPath(place, key), expected, *value);
            return {};
        }
        return value->get<std::string>();
    }

    // The pointer leads into the parsed document and is valid only as long as that is. Null means
    // that the fault is noted, so callers just stop.
    const Json* NonEmptyList(const Json& object, const std::string& place, std::string_view key,
                             std::string_view expected) {
        const Json* value = Member(object, place, key, expected);
        if (value == nullptr) {
            return nullptr;
        }
        if (!value->is_array() || value->empty()) {
            Expected(MemberPath(place, key), expected, *value);
            return nullptr;
        }
        return value;
    }

    // The member `key` of `object`, or null after noting that it is missing.
    const Json* Member(const Json& object, const std::string& place, std::string_view key,
                       std::string_view expected) {
        // The object must have passed ExpectObject. The callers hold to this by returning early
        // when that fails.
        const auto found = object.find(std::string(key));
        if (found == object.end()) {
            Fault(MemberPath(place, key), fmt::format("missing; expected {}", expected));
            return nullptr;
        }
        return &*found;
    }

    // False means only that the value is no object. Unknown members are noted one by one, but the
    // result is still true, so the known members get read and checked in the same run.
    bool ExpectObject(const Json& value, std::string_view place, std::string_view expected,
                      std::initializer_list<std::string_view> members) {
        if (!value.is_object()) {
            Expected(place, fmt::format("{} with the members {}", expected, MemberList(members)),
                     value);
            return false;
        }
        for (const auto& [key, member] : value.items()) {
            if (std::ranges::find(members, key) == members.end()) {
                Fault(place, fmt::format("expected only the members {}, got {}",
                                         MemberList(members), QuoteForMessage(key)));
            }
        }
        return true;
    }

    void Expected(std::string_view place, std::string_view expected, const Json& got) {
        Fault(place, fmt::format("expected {}, got {}", expected, Describe(got)));
    }

    // An own copy, as the constructor is given only a view.
    std::string name;
    std::vector<std::string>& faults;
    std::size_t& unlisted;
    // Kept apart from the variations' map, so a pack and a variation may share a SKU.
    std::map<std::string, std::string> packSkus;      // SKU -> place of its first use
    std::map<std::string, std::string> variationSkus; // across all packs
};

} // namespace

// The settings pointer in the result is set only when there are no faults at all; otherwise the
// faults tell why it is not.
CatalogueLoadResult LoadCatalogueText(std::string_view text, std::string_view nameForMessages) {
    CatalogueLoadResult result;
    const JsonDocument document = platform::ParseJsonDocument(text);
    // The reader writes straight into the result's own fault list and counter, so the result must
    // be declared before it.
    CatalogueReader reader(nameForMessages, result.faults, result.unlistedFaults);
    // The parser's problems go in first and count towards the same limit as the reader's faults.
    for (const JsonProblem& problem : document.problems) {
        reader.Fault(problem.place, problem.what);
    }
    // After a syntax error the root is not walked, so its contents add no further faults.
    if (document.syntaxError) {
        return result;
    }
    SettingsData settings = reader.Read(document.root);
    // A parser problem withholds the settings just as a fault from the reader does, even if the
    // walk itself found nothing wrong.
    if (result.faults.empty()) {
        result.settings = std::make_unique<SettingsData>(std::move(settings));
    }
    return result;
}

CatalogueLoadResult LoadCatalogueFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    // Makes a result with one fault and no settings, in the same "name: what" form as the lines
    // from the reader.
    const auto failed = [&name](std::string_view what) {
        CatalogueLoadResult result;
        result.faults.push_back(fmt::format("{}: {}", name, what));
        return result;
    };
    const platform::FileContent content =
        platform::ReadWholeFile(path, platform::MAX_TEXT_FILE_BYTES);
    switch (content.kind) {
    case platform::FileContent::Kind::Missing:
        return failed("cannot open the file (No such file or directory)");
    case platform::FileContent::Kind::Failed:
        // The fault member is read only in this case, the one that stands for a failed read.
        return failed(fmt::format("cannot read the file ({})", content.fault->reason));
    case platform::FileContent::Kind::Read:
        break;
    }
    // The full path serves as the name, so each fault line starts with it.
    return LoadCatalogueText(content.bytes, name);
}

// Works on a copy, so the result stays unchanged. With 12 unlisted faults the last line is "...
// and 12 more faults"; without faults the report is empty.
std::vector<std::string> FaultReport(const CatalogueLoadResult& result) {
    std::vector<std::string> lines = result.faults;
    if (result.unlistedFaults > 0) {
        lines.push_back(fmt::format("... and {} more faults", result.unlistedFaults));
    }
    return lines;
}

void LogCatalogueFaults(const CatalogueLoadResult& result) {
    // Each line becomes a log entry of its own, and a result without faults logs nothing.
    for (const std::string& line : FaultReport(result)) {
        platform::Log::Error(line);
    }
}

// Only makes the path. Whether the file can be read turns out when LoadCatalogueFile opens it.
std::filesystem::path ShippedCataloguePath() {
    return platform::FindAssetsFolder().File("catalogue.json");
}

} // namespace tamboro
