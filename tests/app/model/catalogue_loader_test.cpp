/*
 * Checks how JSON catalogue text becomes settings records, and how broken input becomes fault
 * lines. All tests but the syntax error one start from a fresh MinimalDocument, change it in
 * memory and turn it back into text, so the real parser runs rather than a shortcut on Json
 * values. The table tests run one loop body over many rows, and print the row's name or letter on
 * failure. Faults are compared as whole strings, so a change to the loader's wording, its path
 * format or its lists of members has to be repeated in the expectations here.
 */
#include "app/model/catalogue_loader.h"
#include "platform/log.h"
#include "tests/support/temporary_folder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;
using enum NoteLength;

// Gives the three voices that the fixture beats write out. Leaving bd out is a fault, as the
// "voice missing" case shows, while hf, rd, cr, t1, t2, t3 and grid may be absent, since beats
// built here load without them.
Json Beat(const char* hh, const char* sn, const char* bd) {
    return Json{{"hh", hh}, {"sn", sn}, {"bd", bd}};
}

// Builds a variation that loads without faults; swing and lesson are left out because they are
// optional. Many expectations rest on these exact rows. The first odd beat, for example, already
// has hi-hat and snare in slot 1, which is the limit of two hand strokes, so one more hand there
// is a fault. Changing a row here can therefore break cases far below.
Json Variation(const char* sku) {
    // 96.5 has an exact binary form, so the tempo survives the trip through text and into a float
    // unchanged. Both lists hold two beats because the loader reports lists of unequal length.
    return Json{{"sku", sku},
                {"name", "Eighths"},
                {"face", "latin"},
                {"bpm", 96.5},
                {"sticking", false},
                {"even", Json::array({Beat("x-x-", "----", "x---"), Beat("x-x-", "----", "x-x-")})},
                {"odd", Json::array({Beat("x-x-", "x---", "----"), Beat("--x-", "x---", "---x")})}};
}

// The smallest sound document: one pack, one variation of two beats per list.
Json MinimalDocument() {
    // Json::array keeps these one-element lists lists: plain braces around a single Json can be
    // taken as a copy of that element. The optional description is left out on purpose of the
    // default, which APackDescriptionIsOptional checks.
    return Json{{"packs", Json::array({Json{{"sku", "P1"},
                                            {"title", "Pack one"},
                                            {"variations", Json::array({Variation("V1")})}}})}};
}

// Serialises the document and loads the text under the name t.json, which is why the expected
// faults of in-memory documents begin with "t.json: ".
CatalogueLoadResult Load(const Json& document) {
    return LoadCatalogueText(document.dump(), "t.json");
}

// Follows one valid document through to its records. The ASSERT lines stop the test before
// settings or a list element is read that may not be there; the EXPECT lines let the remaining
// fields be compared after a mismatch.
TEST(CatalogueLoader, MinimalDocumentYieldsItsRecords) {
    const CatalogueLoadResult result = Load(MinimalDocument());
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(result.faults);
    EXPECT_TRUE(result.faults.empty());
    const auto& packs = result.settings->catalogue.availablePacks;
    ASSERT_EQ(packs.size(), 1U);
    EXPECT_EQ(packs[0].SKU, "P1");
    EXPECT_EQ(packs[0].packTitle, "Pack one");
    ASSERT_EQ(packs[0].variations.size(), 1U);
    const VariationData& variation = packs[0].variations[0];
    EXPECT_EQ(variation.SKU, "V1");
    EXPECT_EQ(variation.variationName, "Eighths");
    EXPECT_EQ(variation.spinnerType, SpinnerType::latin);
    // The document has no member for the two templates: both names are derived from the face, so
    // "latin" gives "panel.latin" and "playface.latin".
    EXPECT_EQ(variation.panelTemplate, "panel.latin");
    EXPECT_EQ(variation.playFaceTemplate, "playface.latin");
    EXPECT_FLOAT_EQ(variation.hearItBpm, 96.5F);
    EXPECT_FALSE(variation.shouldShowStickingLabels);
    ASSERT_EQ(variation.evenData.size(), 2U);
    ASSERT_EQ(variation.oddData.size(), 2U);

    // The hi-hat strikes at index 2, so an eighth rest covers indices 0 and 1 and a single eighth
    // the remainder. Snare and kick are read as one lower voice: the snare at index 0 lasts three
    // sixteenths, up to the kick at index 3, which takes the last one. That voice has no gap, so
    // rest stays empty.
    const QuarterData& second = variation.oddData[1]; // hh "--x-", sn "x---", bd "---x"
    EXPECT_EQ(second.hihats, (QuarterRow{zero, zero, eighthSingle, zero}));
    EXPECT_EQ(second.hihatRests, (QuarterRow{eighth, zero, zero, zero}));
    EXPECT_EQ(second.snare, (QuarterRow{threeSixteenthLeading, zero, zero, zero}));
    EXPECT_EQ(second.kick, (QuarterRow{zero, zero, zero, sixteenthHalfTrailing}));
    EXPECT_EQ(second.rest, QuarterRow{});
}

// Pointers into the records are handed out by the lookups, so they have to outlive a move of the
// result. The pointer is taken first, then ownership moves. Moving a unique_ptr passes on the same
// heap object, so the address must not change.
TEST(CatalogueLoader, LoadedRecordsKeepTheirAddressesWhenTheResultMoves) {
    CatalogueLoadResult result = Load(MinimalDocument());
    ASSERT_TRUE(result.Ok());
    const VariationData* variation = result.settings->VariationForSku("V1");
    // result.settings is null from here on, so the lookups below have to go through moved.
    std::unique_ptr<SettingsData> moved = std::move(result.settings);
    EXPECT_EQ(moved->VariationForSku("V1"), variation);
    EXPECT_EQ(moved->PackForVariation(variation), &moved->catalogue.availablePacks[0]);
}

// One way to break the minimal document, with the complete fault line it must cause.
struct FaultCase {
    // Only printed when the case fails, so that a row of the table can be found.
    const char* name;
    // Gets the whole document by reference, so a case can replace even the root, as the first one
    // does with an empty list.
    std::function<void(Json&)> breakIt;
    // A std::string and not a literal pointer, because the cases on shortened values build their
    // text by concatenation.
    std::string expectedFault;
};

// Indexing with a pointer creates a member that is absent, so the same call can overwrite a value,
// such as /packs/0/title, or add an unknown one, such as /colour. The path is not checked for
// spelling: a mistyped name adds a member instead of changing the intended one.
void Set(Json& document, const char* pointer, Json value) {
    document[Pointer(pointer)] = std::move(value);
}

// Erases the last part of the path from its parent. For /packs/0/variations/0/odd/1 the parent is
// the list odd and the beat at index 1 goes; for /packs/0/sku the parent is an object and the key
// sku goes.
void Remove(Json& document, const char* pointer) {
    const Pointer at(pointer);
    Json& parent = document[at.parent_pointer()];
    if (parent.is_array()) {
        // Lists are erased by number and objects by key, and the library throws when the two are
        // mixed up, so the last part of the path has to be converted here. The elements behind the
        // erased one move down by one index.
        parent.erase(std::stoul(at.back()));
    } else {
        // Erasing a key that does not exist does nothing and raises no error, so a misspelt path
        // would leave the document valid and its case would fail for having no fault.
        parent.erase(at.back());
    }
}

// The table is built on the first call and then shared by reference. The cases take the document
// as an argument and capture nothing, so they can run in any order.
const std::vector<FaultCase>& FaultCases() {
    // Got-values appear as JSON writes them: 1500 is an integer and stays "1500", while 3e9 is a
    // double and becomes "3000000000.0". The tempo cases lie just outside 20 to 400, then at sizes
    // where a narrower type would go wrong: 3e9 does not fit a 32-bit integer, 1e39 exceeds the
    // largest float, and 1e-50 would round to zero in a float. Long strings are quoted by their
    // first 40 characters and "...", so 100 letters still give a short line.
    static const std::vector<FaultCase> cases = {
        {"root is a list", [](Json& d) { d = Json::array(); },
         "t.json: document: expected an object with the members packs, got an empty list"},
        {"no packs member", [](Json& d) { Remove(d, "/packs"); },
         "t.json: packs: missing; expected a non-empty list of packs"},
        {"packs empty", [](Json& d) { Set(d, "/packs", Json::array()); },
         "t.json: packs: expected a non-empty list of packs, got an empty list"},
        {"unknown root member", [](Json& d) { Set(d, "/colour", "red"); },
         "t.json: document: expected only the members packs, got \"colour\""},
        {"pack is a string", [](Json& d) { Set(d, "/packs/0", "P1"); },
         "t.json: packs[0]: expected a pack object with the members sku, title, description, "
         "variations, got the string \"P1\""},
        {"pack sku missing", [](Json& d) { Remove(d, "/packs/0/sku"); },
         "t.json: packs[0].sku: missing; expected a non-empty SKU string"},
        {"pack sku empty", [](Json& d) { Set(d, "/packs/0/sku", ""); },
         "t.json: packs[0].sku: expected a non-empty SKU string, got the string \"\""},
        {"pack title a number", [](Json& d) { Set(d, "/packs/0/title", 7); },
         "t.json: packs[0].title: expected a non-empty title string, got the number 7"},
        {"pack description empty", [](Json& d) { Set(d, "/packs/0/description", ""); },
         "t.json: packs[0].description: expected a non-empty description string, got the string "
         "\"\""},
        {"pack description a list", [](Json& d) { Set(d, "/packs/0/description", Json::array()); },
         "t.json: packs[0].description: expected a non-empty description string, got an empty "
         "list"},
        {"variations empty", [](Json& d) { Set(d, "/packs/0/variations", Json::array()); },
         "t.json: packs[0].variations: expected a non-empty list of variations, got an empty "
         "list"},
        {"variation is null", [](Json& d) { Set(d, "/packs/0/variations/0", nullptr); },
         "t.json: packs[0].variations[0]: expected a variation object with the members sku, "
         "name, face, bpm, sticking, swing, lesson, even, odd, got null"},
        {"unknown variation member", [](Json& d) { Set(d, "/packs/0/variations/0/Bpm", 90); },
         "t.json: packs[0].variations[0]: expected only the members sku, name, face, bpm, "
         "sticking, swing, lesson, even, odd, got \"Bpm\""},
        {"variation name missing", [](Json& d) { Remove(d, "/packs/0/variations/0/name"); },
         "t.json: packs[0].variations[0].name: missing; expected a non-empty name string"},
        {"unknown face", [](Json& d) { Set(d, "/packs/0/variations/0/face", "Jazz"); },
         "t.json: packs[0].variations[0].face: expected a face kind: \"singleVoice\", "
         "\"doubleVoice\", \"latin\" or \"jazz\", got the string \"Jazz\""},
        {"face a number", [](Json& d) { Set(d, "/packs/0/variations/0/face", 3); },
         "t.json: packs[0].variations[0].face: expected a face kind: \"singleVoice\", "
         "\"doubleVoice\", \"latin\" or \"jazz\", got the number 3"},
        {"tempo missing", [](Json& d) { Remove(d, "/packs/0/variations/0/bpm"); },
         "t.json: packs[0].variations[0].bpm: missing; expected a tempo from 20 to 400 beats "
         "per minute"},
        {"tempo zero", [](Json& d) { Set(d, "/packs/0/variations/0/bpm", 0); },
         "t.json: packs[0].variations[0].bpm: expected a tempo from 20 to 400 beats per minute, "
         "got the number 0"},
        {"tempo negative", [](Json& d) { Set(d, "/packs/0/variations/0/bpm", -90.5); },
         "t.json: packs[0].variations[0].bpm: expected a tempo from 20 to 400 beats per minute, "
         "got the number -90.5"},
        {"tempo just below the range", [](Json& d) { Set(d, "/packs/0/variations/0/bpm", 19.9); },
         "t.json: packs[0].variations[0].bpm: expected a tempo from 20 to 400 beats per minute, "
         "got the number 19.9"},
        {"tempo just above the range", [](Json& d) { Set(d, "/packs/0/variations/0/bpm", 400.5); },
         "t.json: packs[0].variations[0].bpm: expected a tempo from 20 to 400 beats per minute, "
         "got the number 400.5"},
        {"tempo far above the range", [](Json& d) { Set(d, "/packs/0/variations/0/bpm", 1500); },
         "t.json: packs[0].variations[0].bpm: expected a tempo from 20 to 400 beats per minute, "
         "got the number 1500"},
        {"tempo beyond a 32-bit integer", [](Json& d) { Set(d, "/packs/0/variations/0/bpm", 3e9); },
         "t.json: packs[0].variations[0].bpm: expected a tempo from 20 to 400 beats per minute, "
         "got the number 3000000000.0"},
        {"tempo beyond a float", [](Json& d) { Set(d, "/packs/0/variations/0/bpm", 1e39); },
         "t.json: packs[0].variations[0].bpm: expected a tempo from 20 to 400 beats per minute, "
         "got the number 1e+39"},
        {"tempo too small for a float", [](Json& d) { Set(d, "/packs/0/variations/0/bpm", 1e-50); },
         "t.json: packs[0].variations[0].bpm: expected a tempo from 20 to 400 beats per minute, "
         "got the number 1e-50"},
        {"tempo a string", [](Json& d) { Set(d, "/packs/0/variations/0/bpm", "96"); },
         "t.json: packs[0].variations[0].bpm: expected a tempo from 20 to 400 beats per minute, "
         "got the string \"96\""},
        {"sticking a string", [](Json& d) { Set(d, "/packs/0/variations/0/sticking", "yes"); },
         "t.json: packs[0].variations[0].sticking: expected true or false, got the string "
         "\"yes\""},
        {"even missing", [](Json& d) { Remove(d, "/packs/0/variations/0/even"); },
         "t.json: packs[0].variations[0].even: missing; expected a non-empty list of beats"},
        {"odd empty", [](Json& d) { Set(d, "/packs/0/variations/0/odd", Json::array()); },
         "t.json: packs[0].variations[0].odd: expected a non-empty list of beats, got an empty "
         "list"},
        {"even an object", [](Json& d) { Set(d, "/packs/0/variations/0/even", Json::object()); },
         "t.json: packs[0].variations[0].even: expected a non-empty list of beats, got an "
         "object"},
        {"odd shorter than even", [](Json& d) { Remove(d, "/packs/0/variations/0/odd/1"); },
         "t.json: packs[0].variations[0].odd: expected as many beats as \"even\" (2), got 1"},
        {"beat a string", [](Json& d) { Set(d, "/packs/0/variations/0/even/1", "x-x-"); },
         "t.json: packs[0].variations[0].even[1]: expected a beat object with the members hh, "
         "sn, bd, hf, rd, cr, t1, t2, t3, grid, got the string \"x-x-\""},
        {"unknown voice", [](Json& d) { Set(d, "/packs/0/variations/0/odd/0/tom", "x---"); },
         "t.json: packs[0].variations[0].odd[0]: expected only the members hh, sn, bd, hf, rd, "
         "cr, t1, t2, t3, grid, got \"tom\""},
        {"unknown voice: voice letters swapped",
         [](Json& d) { Set(d, "/packs/0/variations/0/odd/0/ns", "x---"); },
         "t.json: packs[0].variations[0].odd[0]: expected only the members hh, sn, bd, hf, rd, "
         "cr, t1, t2, t3, grid, got \"ns\""},
        {"unknown voice: voice in capitals",
         [](Json& d) { Set(d, "/packs/0/variations/0/odd/0/HH", "x---"); },
         "t.json: packs[0].variations[0].odd[0]: expected only the members hh, sn, bd, hf, rd, "
         "cr, t1, t2, t3, grid, got \"HH\""},
        {"unknown voice: voice one letter short",
         [](Json& d) { Set(d, "/packs/0/variations/0/odd/0/h", "x---"); },
         "t.json: packs[0].variations[0].odd[0]: expected only the members hh, sn, bd, hf, rd, "
         "cr, t1, t2, t3, grid, got \"h\""},
        {"unknown voice: voice one letter long",
         [](Json& d) { Set(d, "/packs/0/variations/0/odd/0/hhh", "x---"); },
         "t.json: packs[0].variations[0].odd[0]: expected only the members hh, sn, bd, hf, rd, "
         "cr, t1, t2, t3, grid, got \"hhh\""},
        {"unknown voice: tom beyond the three",
         [](Json& d) { Set(d, "/packs/0/variations/0/odd/0/t4", "x---"); },
         "t.json: packs[0].variations[0].odd[0]: expected only the members hh, sn, bd, hf, rd, "
         "cr, t1, t2, t3, grid, got \"t4\""},
        {"unknown voice: grid misspelt",
         [](Json& d) { Set(d, "/packs/0/variations/0/odd/0/gird", "x---"); },
         "t.json: packs[0].variations[0].odd[0]: expected only the members hh, sn, bd, hf, rd, "
         "cr, t1, t2, t3, grid, got \"gird\""},
        {"voice missing", [](Json& d) { Remove(d, "/packs/0/variations/0/odd/1/bd"); },
         "t.json: packs[0].variations[0].odd[1].bd: missing; expected four characters of 'x', "
         "'X' and '-', like \"x---\""},
        {"onsets too short", [](Json& d) { Set(d, "/packs/0/variations/0/even/1/hh", "x-"); },
         "t.json: packs[0].variations[0].even[1].hh: expected four characters of 'x', 'X', 'g', "
         "'o', 'O' and '-', like \"x-o-\", got the string \"x-\""},
        // A triplet beat: three notes to the quarter, every row in three letters.
        {"four-letter snare in a triplet beat",
         [](Json& d) {
             // Changing hh and bd leaves the snare's "----" as the one row of four letters. The
             // beat counts as a triplet beat, so the fault lands on sn, not on the two rows
             // changed here.
             Set(d, "/packs/0/variations/0/even/1/hh", "x-x");
             Set(d, "/packs/0/variations/0/even/1/bd", "x-x");
         },
         "t.json: packs[0].variations[0].even[1].sn: expected three characters of 'x', 'X', "
         "'g', 'c' and '-', like \"g-X\" (a triplet beat: three notes to the quarter), got the "
         "string \"----\""},
        {"stroke in slot 4 of a triplet beat",
         [](Json& d) {
             // Replacing the whole beat drops its bd, which the next line puts back with four
             // letters. With hh and sn in three letters, the stroke in the fourth place has no
             // slot to go to.
             Set(d, "/packs/0/variations/0/odd/0", Json{{"hh", "xxx"}, {"sn", "---"}});
             Set(d, "/packs/0/variations/0/odd/0/bd", "x--x");
         },
         "t.json: packs[0].variations[0].odd[0].bd: expected three characters of 'x', 'X' and "
         "'-', like \"x--\" (a triplet beat: three notes to the quarter), got the string "
         "\"x--x\""},
        {"four-letter rows of a beat marked triplet",
         [](Json& d) {
             // The written grid decides which length is right. sn and bd are cut to three letters
             // so that hh, still "x-x-", is the only row that disagrees with it.
             Set(d, "/packs/0/variations/0/even/0/grid", "triplet");
             Set(d, "/packs/0/variations/0/even/0/sn", "---");
             Set(d, "/packs/0/variations/0/even/0/bd", "x--");
         },
         "t.json: packs[0].variations[0].even[0].hh: expected three characters of 'x', 'X', "
         "'g', 'o', 'O' and '-', like \"x-o\" (a triplet beat: three notes to the quarter), got "
         "the string \"x-x-\""},
        {"triplet kick in a sixteenth beat",
         [](Json& d) { Set(d, "/packs/0/variations/0/odd/1/bd", "x-x"); },
         "t.json: packs[0].variations[0].odd[1].bd: expected four characters of 'x', 'X' and "
         "'-', like \"x---\", got the string \"x-x\""},
        {"triplet rows of a beat marked sixteenth",
         [](Json& d) {
             // The reverse case: with the grid written as sixteenth, the three-letter hh is at
             // fault although it would suit a triplet beat. sn and bd keep four letters, so
             // nothing else is reported.
             Set(d, "/packs/0/variations/0/odd/1",
                 Json{{"hh", "x-x"}, {"sn", "----"}, {"bd", "x---"}, {"grid", "sixteenth"}});
         },
         "t.json: packs[0].variations[0].odd[1].hh: expected four characters of 'x', 'X', 'g', "
         "'o', 'O' and '-', like \"x-o-\", got the string \"x-x\""},
        {"unknown grid", [](Json& d) { Set(d, "/packs/0/variations/0/even/0/grid", "triplets"); },
         "t.json: packs[0].variations[0].even[0].grid: expected a beat grid: \"triplet\" or "
         "\"sixteenth\", got the string \"triplets\""},
        {"grid a number", [](Json& d) { Set(d, "/packs/0/variations/0/even/0/grid", 3); },
         "t.json: packs[0].variations[0].even[0].grid: expected a beat grid: \"triplet\" or "
         "\"sixteenth\", got the number 3"},
        {"three hands in one triplet slot",
         [](Json& d) {
             // By slot: the hi-hat strikes in 1, the high tom in 2, and snare, high tom and floor
             // tom in 3. Only the last exceeds two hands. Messages count slots from 1, so slot 3
             // is the third letter.
             Set(d, "/packs/0/variations/0/even/0",
                 Json{{"hh", "x--"}, {"sn", "--x"}, {"bd", "---"}, {"t1", "-xx"}, {"t3", "--x"}});
         },
         "t.json: packs[0].variations[0].even[0]: expected at most 2 hand strokes in slot 3, got "
         "3 (snare, highTom, floorTom)"},
        {"snare letter of another voice",
         [](Json& d) { Set(d, "/packs/0/variations/0/odd/0/sn", "o---"); },
         "t.json: packs[0].variations[0].odd[0].sn: expected four characters of 'x', 'X', 'g', "
         "'c' and '-', like \"g-X-\", got the string \"o---\""},
        {"kick ghost", [](Json& d) { Set(d, "/packs/0/variations/0/odd/0/bd", "g---"); },
         "t.json: packs[0].variations[0].odd[0].bd: expected four characters of 'x', 'X' and "
         "'-', like \"x---\", got the string \"g---\""},
        {"ride bell in capitals of another letter",
         [](Json& d) { Set(d, "/packs/0/variations/0/even/0/rd", "o---"); },
         "t.json: packs[0].variations[0].even[0].rd: expected four characters of 'x', 'X', 'b', "
         "'B' and '-', like \"x-b-\", got the string \"o---\""},
        {"floor tom too long", [](Json& d) { Set(d, "/packs/0/variations/0/even/0/t3", "xxxxx"); },
         "t.json: packs[0].variations[0].even[0].t3: expected four characters of 'x', 'X', 'g' "
         "and '-', like \"xxxx\", got the string \"xxxxx\""},
        {"three hands in one slot",
         [](Json& d) {
             // The beat already has hi-hat and snare in slot 1, so crash and high tom make four
             // hands. Both are added in the same slot to get one fault that names the four drums.
             Set(d, "/packs/0/variations/0/odd/0/cr", "x---");
             Set(d, "/packs/0/variations/0/odd/0/t1", "x---");
         },
         "t.json: packs[0].variations[0].odd[0]: expected at most 2 hand strokes in slot 1, got "
         "4 (hihat, snare, crash, highTom)"},
        {"open hi-hat under the foot",
         [](Json& d) {
             // A single hand strikes here, so the limit of two hands is not what fails. The fault
             // is that one slot asks for the hi-hat open and closed by the foot at once.
             Set(d, "/packs/0/variations/0/even/0/hh", "o---");
             Set(d, "/packs/0/variations/0/even/0/hf", "x---");
         },
         "t.json: packs[0].variations[0].even[0]: expected the open hi-hat and the hi-hat foot "
         "in different slots, got both in slot 1"},
        {"swing below straight", [](Json& d) { Set(d, "/packs/0/variations/0/swing", 40); },
         "t.json: packs[0].variations[0].swing: expected a swing amount in percent of the beat, "
         "a whole number from 50 (straight) to 75, got the number 40"},
        {"lesson empty", [](Json& d) { Set(d, "/packs/0/variations/0/lesson", ""); },
         "t.json: packs[0].variations[0].lesson: expected a line of what the groove trains, 1 "
         "to 60 bytes of text, got the string \"\""},
        {"lesson too long",
         [](Json& d) { Set(d, "/packs/0/variations/0/lesson", std::string(61, 'a')); },
         "t.json: packs[0].variations[0].lesson: expected a line of what the groove trains, 1 "
         "to 60 bytes of text, got the string \"" +
             std::string(40, 'a') + "...\""},
        {"lesson a number", [](Json& d) { Set(d, "/packs/0/variations/0/lesson", 3); },
         "t.json: packs[0].variations[0].lesson: expected a line of what the groove trains, 1 "
         "to 60 bytes of text, got the number 3"},
        {"swing a fraction", [](Json& d) { Set(d, "/packs/0/variations/0/swing", 0.66); },
         "t.json: packs[0].variations[0].swing: expected a swing amount in percent of the beat, "
         "a whole number from 50 (straight) to 75, got the number 0.66"},
        {"onsets a list",
         [](Json& d) {
             // The braces become a JSON list of four numbers. The message says only "a list",
             // without the contents, while an empty one is called "an empty list" in other cases.
             Set(d, "/packs/0/variations/0/odd/0/bd", {1, 0, 0, 0});
         },
         "t.json: packs[0].variations[0].odd[0].bd: expected four characters of 'x', 'X' and "
         "'-', like \"x---\", got a list"},
        {"long value is shortened",
         [](Json& d) { Set(d, "/packs/0/variations/0/odd/0/bd", std::string(100, 'x')); },
         "t.json: packs[0].variations[0].odd[0].bd: expected four characters of 'x', 'X' and "
         "'-', like \"x---\", got the string \"" +
             std::string(40, 'x') + "...\""},
        {"duplicate pack sku",
         [](Json& d) {
             // A deep copy, so the edits below do not touch the first pack. Its variation gets the
             // new SKU V2; with V1 kept, a second fault for the variation would join the expected
             // one.
             Json second = d["packs"][0];
             second["variations"][0]["sku"] = "V2";
             d["packs"].push_back(second);
         },
         "t.json: packs[1].sku: expected a pack SKU used only once, got \"P1\" again (first at "
         "packs[0].sku)"},
        {"duplicate variation sku in another pack",
         [](Json& d) {
             // Here the pack SKU is changed and V1 is kept. The fault shows that variation SKUs
             // must be unique across the whole catalogue, not just within their pack.
             Json second = d["packs"][0];
             second["sku"] = "P2";
             d["packs"].push_back(second);
         },
         "t.json: packs[1].variations[0].sku: expected a variation SKU used only once, got "
         "\"V1\" again (first at packs[0].variations[0].sku)"},
    };
    return cases;
}

// Comparing the whole list against a single string checks two things: the exact wording, and that
// one mistake brings no follow-on faults. A case that breaks two rules at once therefore does not
// belong in this table.
TEST(CatalogueLoader, EachFaultIsOneLineNamingFilePlaceAndExpectation) {
    for (const FaultCase& c : FaultCases()) {
        // Built anew for each case, since breakIt changes the document in place and the damage
        // would otherwise add up.
        Json document = MinimalDocument();
        c.breakIt(document);
        const CatalogueLoadResult result = Load(document);
        // EXPECT and not ASSERT, so that one failing case does not hide those after it.
        EXPECT_FALSE(result.Ok()) << c.name;
        EXPECT_EQ(result.faults, std::vector<std::string>{c.expectedFault}) << c.name;
    }
}

// One letter in one row, with the drum it must strike and the strength of the stroke. Member and
// drum are separate because a row can feed two drums: hh reaches both hihat and hihatOpen.
struct LetterCase {
    const char* member;
    char letter;
    Drum drum;
    Hit hit;
};

// Places one letter at a time in an otherwise valid beat. A capital marks an accent and g a ghost
// note, while o, c and b choose another drum of the same row: the open hi-hat, the cross stick and
// the ride bell.
TEST(CatalogueLoader, EveryStrokeLetterStrikesItsDrumAsMarked) {
    const std::vector<LetterCase> cases = {
        {"hh", 'x', Drum::hihat, Hit::normal},      {"hh", 'X', Drum::hihat, Hit::accent},
        {"hh", 'g', Drum::hihat, Hit::ghost},       {"hh", 'o', Drum::hihatOpen, Hit::normal},
        {"hh", 'O', Drum::hihatOpen, Hit::accent},  {"sn", 'x', Drum::snare, Hit::normal},
        {"sn", 'X', Drum::snare, Hit::accent},      {"sn", 'g', Drum::snare, Hit::ghost},
        {"sn", 'c', Drum::crossStick, Hit::normal}, {"bd", 'X', Drum::kick, Hit::accent},
        {"hf", 'x', Drum::hihatFoot, Hit::normal},  {"rd", 'x', Drum::ride, Hit::normal},
        {"rd", 'X', Drum::ride, Hit::accent},       {"rd", 'b', Drum::rideBell, Hit::normal},
        {"rd", 'B', Drum::rideBell, Hit::accent},   {"cr", 'X', Drum::crash, Hit::accent},
        {"t1", 'x', Drum::highTom, Hit::normal},    {"t2", 'g', Drum::midTom, Hit::ghost},
        {"t3", 'X', Drum::floorTom, Hit::accent},
    };
    for (const LetterCase& c : cases) {
        Json document = MinimalDocument();
        // Slot 3 of a beat whose other voices rest there, so one hand is free for it.
        Json& beat = document["packs"][0]["variations"][0]["even"][0];
        beat["hh"] = "x-x-";
        beat["sn"] = "----";
        beat["bd"] = "x---";
        // The row is replaced as a whole below, so hh has to start from its own strokes: 'o' gives
        // "x-xo". Other rows start empty: 'X' for bd gives "---X", which drops the kick's first
        // stroke. The comparison goes through std::string because comparing two char pointers
        // would compare addresses.
        std::string strokes = c.member == std::string("hh") ? "x-x-" : "----";
        strokes[3] = c.letter;
        beat[c.member] = strokes;
        const CatalogueLoadResult result = Load(document);
        ASSERT_TRUE(result.Ok()) << c.member << c.letter << ::testing::PrintToString(result.faults);
        const QuarterData& loaded =
            result.settings->catalogue.availablePacks[0].variations[0].evenData[0];
        // Index 3 is the fourth letter, the place where the stroke was written.
        EXPECT_EQ(loaded.Hits(c.drum)[3], c.hit) << c.member << c.letter;
        for (const Drum other : ALL_DRUMS) {
            if (other != c.drum) {
                // Also catches a letter that strikes both drums of its row, such as an 'o' that
                // sets hihat along with hihatOpen.
                EXPECT_FALSE(IsHit(loaded.Hits(other)[3])) << c.member << c.letter;
            }
        }
    }
}

// Ride and hi-hat share the upper voice; toms, kick and hi-hat foot share the lower one. Note
// lengths and rests depend on what the whole voice plays, not on a single row, and this beat is
// chosen so that the two readings differ.
TEST(CatalogueLoader, DrumsBeyondTheThreeShareTheirVoicesCodesAndRests) {
    Json document = MinimalDocument();
    // Ride alone in the upper voice; a tom and the hi-hat foot with the kick in the lower one.
    document["packs"][0]["variations"][0]["even"][0] =
        Json{{"hh", "----"}, {"sn", "----"}, {"bd", "x---"},
             {"rd", "x-x-"}, {"t3", "---x"}, {"hf", "-x--"}};
    const CatalogueLoadResult result = Load(document);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(result.faults);
    const QuarterData& beat =
        result.settings->catalogue.availablePacks[0].variations[0].evenData[0];
    // The ride fills the upper voice, so it has no rest; the hi-hat row stays empty.
    EXPECT_EQ(beat.hihatRests, (QuarterRow{zero, zero, zero, zero}));
    // Only the hi-hat's own strokes get codes in this row. The ride's strokes are found through
    // Hits, as checked below.
    EXPECT_EQ(beat.hihats, (QuarterRow{zero, zero, zero, zero}));
    // The kick's code is the lower voice's {0,1,3}, not the kick's own {0}.
    EXPECT_EQ(beat.kick, (QuarterRow{sixteenthHalfLeading, zero, zero, zero}));
    // The kick opens the lower voice at index 0 and the foot and tom follow, so no slot is left
    // for a rest.
    EXPECT_EQ(beat.rest, (QuarterRow{zero, zero, zero, zero}));
    EXPECT_EQ(beat.Hits(Drum::ride), (HitRow{Hit::normal, Hit::none, Hit::normal, Hit::none}));
    EXPECT_TRUE(beat.HandStrikesAt(3));  // the floor tom
    EXPECT_FALSE(beat.HandStrikesAt(1)); // the hi-hat foot is a foot
}

// A beat together with the grid and the note codes it must load with. A code stands at the index
// where its note or rest begins, and the indices it lasts over hold zero.
struct GridCase {
    const char* name;
    Json beat;
    BeatGrid grid;
    QuarterRow hihats;
    // Rests of the upper voice, held apart from its notes; rest below does the same for the lower
    // voice.
    QuarterRow hihatRests;
    QuarterRow lowerCodes; // snare or kick, wherever the lower voice strikes
    QuarterRow rest;
};

TEST(CatalogueLoader, BeatsLoadOnTheGridTheirRowsSay) {
    // The same strokes read differently by grid. "x-x-" is two joined eighths, while "x-x" is a
    // quarter and a single eighth, because two triplet slots make a quarter. The same holds for
    // rests: "--x" starts with a quarter rest, "-x-" with an eighth rest. An empty beat gets one
    // quarter rest per voice and not three short ones. Triplet rows keep zero at index 3.
    const std::vector<GridCase> cases = {
        {"four letters: sixteenths, as always",
         Json{{"hh", "x-x-"}, {"sn", "----"}, {"bd", "x---"}},
         BeatGrid::sixteenths,
         {eighthLeading, zero, eighth, zero},
         {},
         {quarter, zero, zero, zero},
         {}},
        {"three letters: a triplet on the hi-hat",
         Json{{"hh", "xxx"}, {"sn", "---"}, {"bd", "x--"}},
         BeatGrid::triplets,
         {eighthLeading, eighthLeading, eighth, zero},
         {},
         {quarter, zero, zero, zero},
         {}},
        {"shuffle: quarter and eighth under the 3",
         Json{{"hh", "x-x"}, {"sn", "x--"}, {"bd", "--x"}},
         BeatGrid::triplets,
         {quarter, zero, eighthSingle, zero},
         {},
         {quarter, zero, eighthSingle, zero},
         {}},
        {"triplet rests before the notes",
         Json{{"hh", "--x"}, {"sn", "-x-"}, {"bd", "---"}},
         BeatGrid::triplets,
         {zero, zero, eighthSingle, zero},
         {quarter, zero, zero, zero},
         {zero, quarter, zero, zero},
         {eighth, zero, zero, zero}},
        {"an empty triplet beat rests the quarter",
         Json{{"hh", "---"}, {"sn", "---"}, {"bd", "---"}, {"grid", "triplet"}},
         BeatGrid::triplets,
         {},
         {quarter, zero, zero, zero},
         {},
         {quarter, zero, zero, zero}},
        {"grid sixteenth written out",
         Json{{"hh", "xxxx"}, {"sn", "----"}, {"bd", "x---"}, {"grid", "sixteenth"}},
         BeatGrid::sixteenths,
         {sixteenthLeading, sixteenthLeading, sixteenthLeading, sixteenth},
         {},
         {quarter, zero, zero, zero},
         {}},
    };
    // Puts each beat in the first place of the even list and leaves its neighbours as they are, so
    // the other three beats of the variation stay on sixteenths.
    for (const GridCase& c : cases) {
        Json document = MinimalDocument();
        document["packs"][0]["variations"][0]["even"][0] = c.beat;
        const CatalogueLoadResult result = Load(document);
        ASSERT_TRUE(result.Ok()) << c.name << ::testing::PrintToString(result.faults);
        const QuarterData& beat =
            result.settings->catalogue.availablePacks[0].variations[0].evenData[0];
        EXPECT_EQ(beat.grid, c.grid) << c.name;
        EXPECT_EQ(beat.hihats, c.hihats) << c.name;
        EXPECT_EQ(beat.hihatRests, c.hihatRests) << c.name;
        QuarterRow lower{};
        // Joins the two rows into one to compare with lowerCodes. The snare's code wins where both
        // have one, which would hide a kick in the same slot, so a new case should not let the two
        // strike together.
        for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
            lower[slot] = beat.snare[slot] != zero ? beat.snare[slot] : beat.kick[slot];
        }
        EXPECT_EQ(lower, c.lowerCodes) << c.name;
        EXPECT_EQ(beat.rest, c.rest) << c.name;
        for (const Drum drum : ALL_DRUMS) {
            // Applies to triplet beats only, whose fourth slot must stay empty for all drums. The
            // sixteenth case "xxxx" does strike there, so the grid has to be part of the
            // condition.
            EXPECT_FALSE(c.grid == BeatGrid::triplets && IsHit(beat.Hits(drum)[3])) << c.name;
        }
    }
}

// The grid belongs to the beat, not to the list or the variation: one odd beat is replaced by a
// triplet beat and the one before it must remain on sixteenths.
TEST(CatalogueLoader, TripletAndStraightBeatsShareAList) {
    Json document = MinimalDocument();
    // Slots 2 and 3 hold two hands each, hi-hat with snare and hi-hat with floor tom, which is as
    // many as a slot allows.
    Set(document, "/packs/0/variations/0/odd/1",
        Json{{"hh", "XgX"}, {"sn", "-g-"}, {"bd", "x--"}, {"t3", "--x"}});
    const CatalogueLoadResult result = Load(document);
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(result.faults);
    const VariationData& variation = result.settings->catalogue.availablePacks[0].variations[0];
    EXPECT_EQ(variation.oddData[0].grid, BeatGrid::sixteenths);
    const QuarterData& triplet = variation.oddData[1];
    EXPECT_EQ(triplet.grid, BeatGrid::triplets);
    // Three letters fill indices 0 to 2 and the last entry stays none, so a row has four entries
    // on both grids.
    EXPECT_EQ(triplet.Hits(Drum::hihat), (HitRow{Hit::accent, Hit::ghost, Hit::accent, Hit::none}));
    EXPECT_EQ(triplet.Hits(Drum::snare), (HitRow{Hit::none, Hit::ghost, Hit::none, Hit::none}));
    EXPECT_EQ(triplet.Hits(Drum::floorTom), (HitRow{Hit::none, Hit::none, Hit::normal, Hit::none}));
}

// A missing description loads as an empty string. A written empty string is a fault, as the table
// of cases shows, so an empty packDescription in a loaded record means that none was given.
TEST(CatalogueLoader, APackDescriptionIsOptional) {
    Json document = MinimalDocument();
    const CatalogueLoadResult without = Load(document);
    ASSERT_TRUE(without.Ok());
    EXPECT_EQ(without.settings->catalogue.availablePacks[0].packDescription, "");
    Set(document, "/packs/0/description", "Eighths on the hi-hat");
    const CatalogueLoadResult with = Load(document);
    ASSERT_TRUE(with.Ok()) << ::testing::PrintToString(with.faults);
    EXPECT_EQ(with.settings->catalogue.availablePacks[0].packDescription, "Eighths on the hi-hat");
}

// Without the member the feel is straight, so a variation need not write 50 to get it.
TEST(CatalogueLoader, SwingIsStraightUnlessWritten) {
    Json document = MinimalDocument();
    const CatalogueLoadResult straight = Load(document);
    ASSERT_TRUE(straight.Ok());
    EXPECT_FALSE(straight.settings->catalogue.availablePacks[0].variations[0].feel.IsSwung());
    Set(document, "/packs/0/variations/0/swing", 66);
    const CatalogueLoadResult swung = Load(document);
    ASSERT_TRUE(swung.Ok()) << ::testing::PrintToString(swung.faults);
    const VariationFeel& feel = swung.settings->catalogue.availablePacks[0].variations[0].feel;
    EXPECT_TRUE(feel.IsSwung());
    // 66 percent stands for exactly two thirds. EXPECT_DOUBLE_EQ allows only a few units in the
    // last place, so a plain 0.66 would fail.
    EXPECT_DOUBLE_EQ(feel.SwingFraction(), 2.0 / 3.0);
}

// Both limits belong to the allowed range; the values just outside, 19.9 and 400.5, are among the
// fault cases.
TEST(CatalogueLoader, TemposAtBothEndsOfTheRangeLoad) {
    for (const double bpm : {20.0, 400.0}) {
        Json document = MinimalDocument();
        Set(document, "/packs/0/variations/0/bpm", bpm);
        const CatalogueLoadResult result = Load(document);
        ASSERT_TRUE(result.Ok()) << bpm << ::testing::PrintToString(result.faults);
        // An exact comparison works because 20 and 400 have exact forms in float and in double.
        EXPECT_EQ(result.settings->catalogue.availablePacks[0].variations[0].hearItBpm, bpm);
    }
}

// Loading must not stop at the first mistake: a data file with several faults should show them in
// one run.
TEST(CatalogueLoader, EveryFaultOfADocumentIsReported) {
    Json document = MinimalDocument();
    Set(document, "/packs/0/variations/0/bpm", -1);
    Set(document, "/packs/0/variations/0/face", "polka");
    Set(document, "/packs/0/variations/0/even/0/hh", "xx");
    Set(document, "/packs/0/variations/0/odd/1/sn", "-");
    // The copy has to come after the edits, so that the second pack carries the same four
    // mistakes.
    document["packs"].push_back(document["packs"][0]); // duplicates both SKUs
    const CatalogueLoadResult result = Load(document);
    EXPECT_FALSE(result.Ok());
    // Four faults in each pack, and the two duplicate SKUs.
    EXPECT_EQ(result.faults.size(), 10U) << ::testing::PrintToString(result.faults);
}

TEST(CatalogueLoader, SyntaxErrorNamesLineAndColumn) {
    const CatalogueLoadResult result =
        LoadCatalogueText("{\"packs\": [\n  {\"sku\": \"P1\",}\n]}", "broken.json");
    EXPECT_FALSE(result.Ok());
    ASSERT_EQ(result.faults.size(), 1U);
    // Only the start is compared, which leaves the wording after the position free to change.
    EXPECT_TRUE(result.faults[0].starts_with("broken.json: line 2, column 16: "))
        << result.faults[0];
}

// A Json object holds a key once, so the second bpm has to be inserted into the text. Many parsers
// let the last value win without a word; here the repeat must be reported.
TEST(CatalogueLoader, DuplicateMemberIsAFault) {
    std::string text = MinimalDocument().dump();
    // A replaced length of 0 makes this an insertion: the text then reads "bpm": 90, "bpm":96.5.
    // Both tempos are in range, so the repetition is the only fault.
    text.replace(text.find("\"bpm\""), 0, "\"bpm\": 90, ");
    const CatalogueLoadResult result = LoadCatalogueText(text, "t.json");
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.faults, std::vector<std::string>{"t.json: packs[0].variations[0]: expected "
                                                      "each member once, got \"bpm\" again"});
}

// Covers the way from disk: a good file, a path that does not exist and a path that is a folder.
// Faults of a file begin with its full path.
TEST(CatalogueLoader, FilesAreReadAndUnreadableOnesAreOneFault) {
    const test_support::TemporaryFolder temporary;
    const std::filesystem::path& folder = temporary.Path();
    const std::filesystem::path good = folder / "good.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. A named stream still open at the load below could leave it incomplete.
    std::ofstream(good) << MinimalDocument().dump(2);

    const CatalogueLoadResult loaded = LoadCatalogueFile(good);
    EXPECT_TRUE(loaded.Ok()) << ::testing::PrintToString(loaded.faults);

    const std::filesystem::path missing = folder / "missing.json";
    EXPECT_EQ(LoadCatalogueFile(missing).faults,
              std::vector<std::string>{missing.string() +
                                       ": cannot open the file (No such file or directory)"});
    // The folder exists, so this must be told apart from a file that cannot be opened, and the
    // message gives that reason.
    EXPECT_EQ(LoadCatalogueFile(folder).faults,
              std::vector<std::string>{folder.string() +
                                       ": cannot read the file (it is a folder, not a file)"});
}

// Caps the list while keeping the total right. The valid first pack adds no fault and the 120
// numbers add one each, so 120 less the 50 listed leaves 70 that are only counted.
TEST(CatalogueLoader, BeyondFiftyFaultsAreOnlyCounted) {
    Json document = MinimalDocument();
    for (int i = 0; i < 120; ++i) {
        // A number is not a pack object, which gives one fault and nothing below it to check.
        document["packs"].push_back(i);
    }
    const CatalogueLoadResult result = Load(document);
    ASSERT_EQ(result.faults.size(), MAX_LISTED_FAULTS);
    EXPECT_EQ(result.unlistedFaults, 70U);
    // The report ends with a line for the faults that were counted but not listed.
    EXPECT_EQ(FaultReport(result).back(), "... and 70 more faults");
    // The capture has to exist before the logging call, or it would have nothing to count.
    platform::LogCapture log;
    LogCatalogueFaults(result);
    // One error for each listed fault and one more for the closing line, 51 in all.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), MAX_LISTED_FAULTS + 1);
}

// With two faults nothing goes unlisted, so there is no closing line: the log must hold the same
// lines in the same order as the result, each as an error.
TEST(CatalogueLoader, FaultsCanBeLogged) {
    Json document = MinimalDocument();
    Set(document, "/packs/0/variations/0/bpm", 0);
    Set(document, "/packs/0/variations/0/face", "x");
    const CatalogueLoadResult result = Load(document);
    platform::LogCapture log;
    LogCatalogueFaults(result);
    EXPECT_EQ(log.Messages(), result.faults);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2U);
}

} // namespace
} // namespace tamboro
