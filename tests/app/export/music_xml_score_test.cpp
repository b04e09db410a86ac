/*
 * Checks the MusicXML drum score that DrumScoreXml builds from a Bar and a heading, by reading its
 * text back with regular expressions. Bars come from onset strings or from hits set directly.
 * Small helpers then reduce the note elements to values or lines that can be compared with a
 * hand-written list. Parameterised cases go through the onset patterns of one straight and one
 * triplet quarter, while the other tests look at durations, chords, drum positions, swing and
 * headings. Because the patterns match literal text, a change in the score's attribute order or
 * spacing can fail a test even when the music is the same.
 */
#include "app/export/music_xml_score.h"
#include "tests/app/export/export_fixtures.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using test_support::BarFromOnsets;

// One <note> of the score, reduced to what a reader of the part sees.
struct Written {
    std::string what;  // "x" hi-hat, "S" snare, "K" kick, "S+K" chord, "r" rest
    std::string type;  // e.g. "16th", "eighth."
    std::string beams; // "begin/-", "end/backward hook", "" when unbeamed
    // Under a triplet's "3": "3", "3 start" (beamed), "3 start bracket", "3 stop"; else "".
    std::string tuplet{};

    // Compares all four fields. A case that gives only three values has an empty tuplet, so it
    // also demands that the note carries no triplet marks.
    bool operator==(const Written&) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages, which then
// show the rhythm instead of raw bytes.
void PrintTo(const Written& w, std::ostream* out) {
    *out << w.what << ' ' << w.type << " [" << w.beams << ']' << w.tuplet;
}

// Returns the first capture group of the first match, so a pattern needs one pair of parentheses
// around the wanted part. No match gives an empty string, which callers use as "element absent";
// where the result goes into std::stoi, an absent element throws and fails the test.
std::string Match(const std::string& text, const std::string& pattern) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
}

// The notes of one voice of one measure, chords joined.
std::vector<Written> VoiceNotes(const std::string& xml, int measure, int voice) {
    // The closing quote and bracket belong to the search text, so that measure 1 is not confused
    // with measure 10.
    const std::string start = "<measure number=\"" + std::to_string(measure) + "\">";
    // If the measure is absent, find returns npos and substr throws, so a wrong measure number
    // fails loudly instead of giving an empty list.
    const std::size_t from = xml.find(start);
    const std::string body = xml.substr(from, xml.find("</measure>", from) - from);
    std::vector<Written> notes;
    // The lazy quantifier ends each match at the nearest closing tag, where a greedy one would
    // swallow all notes up to the last. The class [\s\S] is needed because a dot does not match
    // line breaks.
    const std::regex note("<note>([\\s\\S]*?)</note>");
    // The iterator keeps pointers into body and to the regex, so both must be named objects that
    // outlive the loop.
    for (auto it = std::sregex_iterator(body.begin(), body.end(), note);
         it != std::sregex_iterator(); ++it) {
        const std::string n = (*it)[1].str();
        if (Match(n, "<voice>(\\d)</voice>") != std::to_string(voice)) {
            continue;
        }
        // Rests are tested first, so a rest's display position cannot turn it into a drum. Every
        // step other than G and C counts as a kick, so this helper suits only bars with hi-hat,
        // snare and kick.
        const std::string step = Match(n, "<display-step>(\\w)</display-step>");
        std::string what = n.find("<rest>") != std::string::npos ? "r"
                           : step == "G"                         ? "x"
                           : step == "C"                         ? "S"
                                                                 : "K";
        // A dot is appended to the type, so a note of three sixteenths reads "eighth.".
        const std::string type =
            Match(n, "<type>(\\w+)</type>") + (n.find("<dot/>") != std::string::npos ? "." : "");
        const std::string beam1 = Match(n, "<beam number=\"1\">([\\w ]+)</beam>");
        const std::string beam2 = Match(n, "<beam number=\"2\">([\\w ]+)</beam>");
        // The second beam level is reported only beside a first one. A lone eighth-level beam
        // gives "begin/-", a sixteenth next to an eighth may give "end/backward hook", and an
        // unbeamed note gives an empty string.
        const std::string beams = beam1.empty() ? "" : beam1 + "/" + (beam2.empty() ? "-" : beam2);
        std::string tuplet;
        // The ratio of three notes in the time of two marks a triplet member. Start and stop come
        // from a separate tuplet element, so a middle note has the ratio but no mark and reads
        // just "3".
        if (n.find("<actual-notes>3</actual-notes><normal-notes>2</normal-notes>") !=
            std::string::npos) {
            const std::string mark = Match(n, "<tuplet type=\"(\\w+)\"");
            const bool bracket = n.find("bracket=\"yes\"") != std::string::npos;
            tuplet = "3" + (mark.empty() ? "" : " " + mark) + (bracket ? " bracket" : "");
        }
        // In MusicXML a chord member follows the note it sounds with, so it joins the entry before
        // it, as in "S+K". Only its drum letter is kept; type, beams and tuplet are those of the
        // first note. A chord member must therefore never come first in its voice.
        if (n.find("<chord/>") != std::string::npos) {
            notes.back().what += "+" + what;
            continue;
        }
        notes.push_back({what, type, beams, tuplet});
    }
    return notes;
}

// One onset pattern and the notes expected for it. The name becomes part of the GoogleTest test
// name, so it must be unique within its suite and hold only letters and digits.
struct QuarterCase {
    std::string name;
    std::string onsets;
    std::vector<Written> notes;
};

// Shows a failing parameter by its onset string, which identifies the pattern at once.
void PrintTo(const QuarterCase& c, std::ostream* out) {
    *out << c.onsets;
}

// Two empty fixtures, since each parameterised suite is instantiated with its own patterns: four
// slots for a straight quarter, three for a triplet one.
class ScoreQuarter : public ::testing::TestWithParam<QuarterCase> {};
class TripletQuarter : public ::testing::TestWithParam<QuarterCase> {};

// Every onset pattern of a quarter, written for the hi-hat in the first quarter: the rhythm
// the app's glyph codes draw, beamed by the quarter.
TEST_P(ScoreQuarter, IsWrittenAsTheAppDrawsIt) {
    const QuarterCase& c = GetParam();
    const Bar bar =
        BarFromOnsets({c.onsets, "----", "----", "----"}, {"----", "----", "----", "----"},
                      {"----", "----", "----", "----"});
    // Voice 1 is the hi-hat's voice. Each empty quarter is written as one quarter rest, so cutting
    // three entries off the end leaves just the quarter under test.
    std::vector<Written> notes = VoiceNotes(DrumScoreXml(bar, {"T", 100.0, 1}), 1, 1);
    notes.resize(notes.size() - 3); // the three empty quarters after it
    EXPECT_EQ(notes, c.notes);
}

// Rests shared by the cases below. Their beams are empty because a rest before the first note
// stays outside the beam.
const Written r16{"r", "16th", ""};
const Written r8{"r", "eighth", ""};
const Written r8d{"r", "eighth.", ""};

// Four slots give 2^4 = 16 patterns, all listed. A note lasts until the next onset or the end of
// the quarter: in "xx--" the first lasts one slot, a 16th, and the second three, a dotted eighth.
// Leading empty slots become one rest. A single 16th beside a longer note gets a hook,
// neighbouring 16ths share a second beam, and a note alone after a rest has no beam.
INSTANTIATE_TEST_SUITE_P(
    AllOnsets, ScoreQuarter,
    ::testing::Values(
        QuarterCase{"none", "----", {{"r", "quarter", ""}}},
        QuarterCase{"one", "x---", {{"x", "quarter", ""}}},
        QuarterCase{"eighths", "x-x-", {{"x", "eighth", "begin/-"}, {"x", "eighth", "end/-"}}},
        QuarterCase{"sixteenthDotted",
                    "xx--",
                    {{"x", "16th", "begin/forward hook"}, {"x", "eighth.", "end/-"}}},
        QuarterCase{"dottedSixteenth",
                    "x--x",
                    {{"x", "eighth.", "begin/-"}, {"x", "16th", "end/backward hook"}}},
        QuarterCase{"twoSixteenthsEighth",
                    "xxx-",
                    {{"x", "16th", "begin/begin"},
                     {"x", "16th", "continue/end"},
                     {"x", "eighth", "end/-"}}},
        QuarterCase{"sixteenthEighthSixteenth",
                    "xx-x",
                    {{"x", "16th", "begin/forward hook"},
                     {"x", "eighth", "continue/-"},
                     {"x", "16th", "end/backward hook"}}},
        QuarterCase{"eighthTwoSixteenths",
                    "x-xx",
                    {{"x", "eighth", "begin/-"},
                     {"x", "16th", "continue/begin"},
                     {"x", "16th", "end/end"}}},
        QuarterCase{"fourSixteenths",
                    "xxxx",
                    {{"x", "16th", "begin/begin"},
                     {"x", "16th", "continue/continue"},
                     {"x", "16th", "continue/continue"},
                     {"x", "16th", "end/end"}}},
        QuarterCase{"restDotted", "-x--", {r16, {"x", "eighth.", ""}}},
        QuarterCase{"restSixteenthEighth",
                    "-xx-",
                    {r16, {"x", "16th", "begin/forward hook"}, {"x", "eighth", "end/-"}}},
        QuarterCase{"restEighthSixteenth",
                    "-x-x",
                    {r16, {"x", "eighth", "begin/-"}, {"x", "16th", "end/backward hook"}}},
        QuarterCase{"restThreeSixteenths",
                    "-xxx",
                    {r16,
                     {"x", "16th", "begin/begin"},
                     {"x", "16th", "continue/continue"},
                     {"x", "16th", "end/end"}}},
        QuarterCase{"offbeatEighth", "--x-", {r8, {"x", "eighth", ""}}},
        QuarterCase{"restTwoSixteenths",
                    "--xx",
                    {r8, {"x", "16th", "begin/begin"}, {"x", "16th", "end/end"}}},
        QuarterCase{"lastSixteenth", "---x", {r8d, {"x", "16th", ""}}}),
    [](const ::testing::TestParamInfo<QuarterCase>& param) { return param.param.name; });

// Every onset pattern of a triplet quarter: eighths beamed under a "3", a quarter and an
// eighth (or the reverse) under a bracketed "3", triplet rests; a lone note on the beat, or
// none, is a plain quarter.
TEST_P(TripletQuarter, IsWrittenUnderItsThree) {
    const QuarterCase& c = GetParam();
    // BarFromOnsets chooses a quarter's grid from the length of the hi-hat string, so the second
    // quarter is a triplet one; the snare and kick strings there have three letters to match.
    const Bar bar = BarFromOnsets({"x-x-", c.onsets, "----", "----"},
                                  {"----", "---", "----", "----"}, {"----", "---", "----", "----"});
    std::vector<Written> notes = VoiceNotes(DrumScoreXml(bar, {"T", 100.0, 1}), 1, 1);
    // Two eighths before and two rests after make four entries besides the quarter under test.
    // With fewer, the erase and resize below would reach outside the vector, so the test has to
    // stop here.
    ASSERT_GE(notes.size(), 4U);
    notes.erase(notes.begin(), notes.begin() + 2); // the straight eighths before it
    notes.resize(notes.size() - 2);                // the two empty quarters after it
    EXPECT_EQ(notes, c.notes);
}

// Three slots give 2^3 = 8 patterns. Under the "3" one slot is written as an eighth and two as a
// quarter, so "x-x" is a quarter and an eighth. The start mark goes on the first entry even when
// that is a rest, as in "-x-". The bracket appears in the cases that pair a quarter with an
// eighth, where no beam groups the notes.
INSTANTIATE_TEST_SUITE_P(
    AllOnsets, TripletQuarter,
    ::testing::Values(
        QuarterCase{"none", "---", {{"r", "quarter", ""}}},
        QuarterCase{"one", "x--", {{"x", "quarter", ""}}},
        QuarterCase{"threeEighths",
                    "xxx",
                    {{"x", "eighth", "begin/-", "3 start"},
                     {"x", "eighth", "continue/-", "3"},
                     {"x", "eighth", "end/-", "3 stop"}}},
        QuarterCase{"shuffle",
                    "x-x",
                    {{"x", "quarter", "", "3 start bracket"}, {"x", "eighth", "", "3 stop"}}},
        QuarterCase{"eighthQuarter",
                    "xx-",
                    {{"x", "eighth", "", "3 start bracket"}, {"x", "quarter", "", "3 stop"}}},
        QuarterCase{"restQuarter",
                    "-x-",
                    {{"r", "eighth", "", "3 start bracket"}, {"x", "quarter", "", "3 stop"}}},
        QuarterCase{"restTwoEighths",
                    "-xx",
                    {{"r", "eighth", "", "3 start"},
                     {"x", "eighth", "begin/-", "3"},
                     {"x", "eighth", "end/-", "3 stop"}}},
        QuarterCase{"lastEighth",
                    "--x",
                    {{"r", "quarter", "", "3 start bracket"}, {"x", "eighth", "", "3 stop"}}}),
    [](const ::testing::TestParamInfo<QuarterCase>& param) { return param.param.name; });

// Each voice of each quarter lasts its twelve divisions, straight or triplet, so a reader's
// measure adds up.
TEST(DrumScoreXml, TripletAndStraightQuartersEachLastAQuarter) {
    // Mixes both grids in one measure. Twelve divisions split evenly both ways: a 16th lasts 3 and
    // a triplet eighth 4, so each quarter is 12 and the measure 48.
    const Bar bar = BarFromOnsets({"xxxx", "xxx", "-x-", "x-x-"}, {"----", "x--", "---", "x---"},
                                  {"x---", "--x", "x-x", "----"});
    const std::string xml = DrumScoreXml(bar, {"T", 100.0, 1});
    EXPECT_NE(xml.find("<divisions>12</divisions>"), std::string::npos);
    // The first voice moves the time position on by 48, and the backup takes it back to the start
    // of the measure for the second voice.
    EXPECT_NE(xml.find("<backup><duration>48</duration></backup>"), std::string::npos);
    for (const int voice : {1, 2}) {
        int total = 0;
        const std::regex note("<note>([\\s\\S]*?)</note>");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), note);
             it != std::sregex_iterator(); ++it) {
            const std::string n = (*it)[1].str();
            // Chord members sound with the note before them and take no time of their own;
            // counting their durations would push the total above 48.
            if (Match(n, "<voice>(\\d)</voice>") == std::to_string(voice) &&
                n.find("<chord/>") == std::string::npos) {
                total += std::stoi(Match(n, "<duration>(\\d+)</duration>"));
            }
        }
        EXPECT_EQ(total, 48) << "voice " << voice;
    }
}

TEST(DrumScoreXml, SnareAndKickShareTheLowerVoiceAsChords) {
    const Bar bar =
        BarFromOnsets({"x-x-", "x-x-", "x-x-", "x-x-"}, {"----", "x---", "----", "x---"},
                      {"x---", "--x-", "x-x-", "----"});
    const std::string xml = DrumScoreXml(bar, {"Rock", 92.0, 2});
    // Snare and kick merge into one rhythm, where a note lasts until the next stroke of either. In
    // the second quarter the snare on the first slot is cut to an eighth by the kick on the third,
    // and the two are beamed together.
    const std::vector<Written> lower = {
        {"K", "quarter", ""},       {"S", "eighth", "begin/-"}, {"K", "eighth", "end/-"},
        {"K", "eighth", "begin/-"}, {"K", "eighth", "end/-"},   {"S", "quarter", ""},
    };
    EXPECT_EQ(VoiceNotes(xml, 1, 2), lower);
    EXPECT_EQ(VoiceNotes(xml, 2, 2), lower) << "every measure is the same bar";
    EXPECT_EQ(Match(xml, "<stem>(\\w+)</stem>\\s*<notehead>x</notehead>"), "up");
    // The lazy gap runs from the first snare instrument to the nearest stem after it, so the stem
    // found is the snare's own.
    EXPECT_EQ(Match(xml, "<instrument id=\"P1-I38\"/>[\\s\\S]*?<stem>(\\w+)</stem>"), "down");
}

// The notes of a measure as "step octave instrument notehead marks", one per stroke.
std::vector<std::string> StrokeLines(const std::string& xml) {
    std::vector<std::string> lines;
    const std::regex note("<note>([\\s\\S]*?)</note>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), note); it != std::sregex_iterator();
         ++it) {
        const std::string n = (*it)[1].str();
        // Rests have no instrument or notehead. Chord members do stay in, and voices are not
        // separated, so the lines follow the order of the document.
        if (n.find("<rest>") != std::string::npos) {
            continue;
        }
        // The notehead element is captured whole, attributes and all. A note without one adds
        // nothing after the last space, which is why some expected lines end in a space and a
        // marked one has two spaces in a row.
        std::string line = Match(n, "<display-step>(\\w)</display-step>") +
                           Match(n, "<display-octave>(\\d)</display-octave>") + " " +
                           Match(n, "<instrument id=\"P1-I(\\d+)\"/>") + " " +
                           Match(n, "(<notehead[^<]*</notehead>)");
        // Marks are added in the order of this list, not in the order they have in the score.
        for (const char* mark :
             {"<accent placement=\"above\"/>", "<accent placement=\"below\"/>",
              "<open-string placement=\"above\"/>", "<stopped placement=\"above\"/>"}) {
            if (n.find(mark) != std::string::npos) {
                line += std::string(" ") + mark;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(DrumScoreXml, EveryDrumSitsInTheCommonPercussionKeyWithItsHeadAndMarks) {
    // Only the hits table is filled here, by drum and by slot 0 to 15 of the bar, so the strokes
    // expected below must come from that table alone.
    Bar bar;
    const auto strike = [&bar](Drum drum, std::size_t slot, Hit hit) {
        bar.hits[DrumIndex(drum)][slot] = hit;
    };
    // Slot by slot, one stroke each (upper voice in 0..5, lower voice in 8..13).
    strike(Drum::hihat, 0, Hit::accent);
    strike(Drum::hihatOpen, 1, Hit::normal);
    strike(Drum::hihat, 2, Hit::ghost); // after the open one: "+"
    strike(Drum::ride, 3, Hit::normal);
    strike(Drum::rideBell, 4, Hit::normal);
    strike(Drum::crash, 5, Hit::normal);
    strike(Drum::snare, 8, Hit::ghost);
    strike(Drum::crossStick, 9, Hit::normal);
    strike(Drum::highTom, 10, Hit::accent);
    strike(Drum::midTom, 11, Hit::normal);
    strike(Drum::floorTom, 12, Hit::normal);
    strike(Drum::hihatFoot, 13, Hit::normal);
    strike(Drum::kick, 14, Hit::normal);
    // With one stroke per slot and the upper voice's slots all before the lower voice's, document
    // order is also time order. Ghosts get a head in parentheses, and accents go above in the
    // upper voice but below in the lower one.
    const std::vector<std::string> expected = {
        "G5 42 <notehead>x</notehead> <accent placement=\"above\"/>",
        "G5 46 <notehead>x</notehead> <open-string placement=\"above\"/>",
        "G5 42 <notehead parentheses=\"yes\">x</notehead> <stopped placement=\"above\"/>",
        "F5 51 <notehead>x</notehead>",
        "F5 53 <notehead>diamond</notehead>",
        "A5 49 <notehead>x</notehead>",
        "C5 38 <notehead parentheses=\"yes\">normal</notehead>",
        "C5 37 <notehead>circle-x</notehead>",
        "E5 47  <accent placement=\"below\"/>",
        "D5 45 ",
        "A4 41 ",
        "D4 44 <notehead>x</notehead>",
        "F4 36 ",
    };
    EXPECT_EQ(StrokeLines(DrumScoreXml(bar, {"Kit", 100.0, 1})), expected);
}

// What a reader rebuilds from the part: each voice of each measure fills it exactly, every
// stroke names one instrument the part list declares, and no drum is struck twice at one moment
// (chords and the two voices together).
TEST(DrumScoreXml, EveryMomentHoldsEachDrumOnceAndEveryVoiceFillsItsMeasure) {
    Bar bar = BarFromOnsets({"xxxx", "x-x-", "xx-x", "-x-x"}, {"x-x-", "x---", "-xx-", "xxxx"},
                            {"x--x", "--x-", "x-x-", "x---"});
    // Cymbals and feet stacked on the three drums' strokes.
    bar.hits[DrumIndex(Drum::crash)][0] = Hit::accent;
    // Slot 4 opens the second quarter, where hi-hat and snare already sound, so four drums meet
    // there across the two voices.
    bar.hits[DrumIndex(Drum::ride)][4] = Hit::normal;
    bar.hits[DrumIndex(Drum::hihatFoot)][4] = Hit::normal;
    bar.hits[DrumIndex(Drum::floorTom)][8] = Hit::normal;
    // Slot 13 is the second 16th of the last quarter, where the snare also plays, so two
    // instruments of the lower voice must share one chord.
    bar.hits[DrumIndex(Drum::crossStick)][13] = Hit::normal;
    const std::string xml = DrumScoreXml(bar, {"Busy", 100.0, 2});

    std::set<std::string> declared;
    const std::regex instrument("<score-instrument id=\"([^\"]+)\">");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), instrument);
         it != std::sregex_iterator(); ++it) {
        // insert reports false when the id is already in the set, which is how a repeated
        // declaration shows up.
        EXPECT_TRUE(declared.insert((*it)[1].str()).second) << "declared twice: " << (*it)[1];
    }
    // A 4/4 measure in the file's own divisions of the quarter.
    const int measureLength = 4 * std::stoi(Match(xml, "<divisions>(\\d+)</divisions>"));
    const std::regex measure("<measure number=\"(\\d+)\">([\\s\\S]*?)</measure>");
    // The back-reference makes a note close with a note tag and a backup with a backup tag. Both
    // kinds go through one loop because the time position depends on their order.
    const std::regex element("<(note|backup)>([\\s\\S]*?)</\\1>");
    int measures = 0;
    for (auto m = std::sregex_iterator(xml.begin(), xml.end(), measure);
         m != std::sregex_iterator(); ++m) {
        ++measures;
        const std::string body = (*m)[2].str();
        int time = 0;      // in divisions from the measure's start
        int chordTime = 0; // where the current chord started
        std::map<int, int> voiceEnds;
        // Holds pairs of moment and instrument. It starts empty in each measure, as times restart
        // at 0, but serves both voices, so a drum written in both at the same moment is caught.
        std::set<std::pair<int, std::string>> struck;
        for (auto e = std::sregex_iterator(body.begin(), body.end(), element);
             e != std::sregex_iterator(); ++e) {
            const std::string inner = (*e)[2].str();
            const int duration = std::stoi(Match(inner, "<duration>(\\d+)</duration>"));
            if ((*e)[1] == "backup") {
                // A backup only moves the position back; it belongs to no voice and strikes
                // nothing.
                time -= duration;
                continue;
            }
            const bool chord = inner.find("<chord/>") != std::string::npos;
            // Only a note outside a chord moves time on. A quarter at 0 sets chordTime to 0 and
            // time to 12, and a chord member after it is still recorded at 0.
            if (!chord) {
                chordTime = time;
                time += duration;
                voiceEnds[std::stoi(Match(inner, "<voice>(\\d)</voice>"))] = time;
            }
            // Rests are skipped only after their duration has been added, since they help to fill
            // the voice.
            if (inner.find("<rest>") != std::string::npos) {
                continue;
            }
            const std::string id = Match(inner, "<instrument id=\"([^\"]+)\"/>");
            // A note without an instrument gives an empty id, which is not among the declared ones
            // and fails here too.
            EXPECT_TRUE(declared.contains(id)) << "measure " << (*m)[1] << ": [" << id << "]";
            EXPECT_TRUE(struck.insert({chordTime, id}).second)
                << "measure " << (*m)[1] << ": " << id << " twice at " << chordTime;
        }
        // Comparing the whole map also demands that voices 1 and 2 are both present and that there
        // is no third.
        EXPECT_EQ(voiceEnds, (std::map<int, int>{{1, measureLength}, {2, measureLength}}))
            << "measure " << (*m)[1];
    }
    // Without this count the checks in the loop would pass unnoticed if the measure pattern
    // matched nothing.
    EXPECT_EQ(measures, 2);
}

TEST(DrumScoreXml, ASwungScoreSaysSoAboveTheFirstMeasure) {
    const Bar bar =
        BarFromOnsets({"x-x-", "x-x-", "x-x-", "x-x-"}, {"----", "x---", "----", "x---"},
                      {"x---", "----", "x---", "----"});
    ScoreHeading heading{"Shuffle", 100.0, 2};
    // With swingPercent left at its default the score must not mention swing at all; only the
    // value set next brings the words in.
    EXPECT_EQ(DrumScoreXml(bar, heading).find("Swing"), std::string::npos);
    heading.swingPercent = 66;
    const std::string xml = DrumScoreXml(bar, heading);
    // Two eighths = a triplet's quarter and eighth (the "3" as a superscript).
    EXPECT_EQ(Match(xml, "<words[^>]*>([^<]+)</words>"), "Swing \u266b = \u2669\u00b3\u266a");
    // The search begins at the second measure, so the words in the first do not count.
    EXPECT_EQ(xml.find("Swing", xml.find("<measure number=\"2\">")), std::string::npos);
}

TEST(DrumScoreXml, HeadsTitleTempoAndEndsAreWritten) {
    const Bar bar =
        BarFromOnsets({"x-x-", "x-x-", "x-x-", "x-x-"}, {"----", "x---", "----", "x---"},
                      {"x---", "----", "x---", "----"});
    // The title holds characters that XML reserves, which must come out escaped, and the tempo of
    // 92.4 is expected as the whole number 92. The last value asks for three measures.
    const std::string xml = DrumScoreXml(bar, {"Rock & <Roll>", 92.4, 3});
    EXPECT_NE(xml.find("<score-partwise version=\"4.0\">"), std::string::npos);
    EXPECT_NE(xml.find("<work-title>Rock &amp; &lt;Roll&gt;</work-title>"), std::string::npos);
    EXPECT_NE(xml.find("<per-minute>92</per-minute>"), std::string::npos);
    EXPECT_NE(xml.find("<sign>percussion</sign>"), std::string::npos);
    EXPECT_NE(xml.find("<staff-lines>5</staff-lines>"), std::string::npos);
    EXPECT_NE(xml.find("<beats>4</beats><beat-type>4</beat-type>"), std::string::npos);
    // MIDI-unpitched counts from 1: kick 36, snare 38 and closed hi-hat 42 on channel 10.
    for (const char* midi :
         {"<midi-unpitched>37</midi-unpitched>", "<midi-unpitched>39</midi-unpitched>",
          "<midi-unpitched>43</midi-unpitched>"}) {
        EXPECT_NE(xml.find(midi), std::string::npos) << midi;
    }
    EXPECT_NE(xml.find("<measure number=\"3\">"), std::string::npos);
    EXPECT_EQ(xml.find("<measure number=\"4\">"), std::string::npos);
    const std::size_t finalBar = xml.find("light-heavy");
    EXPECT_GT(finalBar, xml.find("<measure number=\"3\">")) << "only the last measure ends so";
    // Searching again from just past the first hit shows that the closing bar line occurs once in
    // the whole score.
    EXPECT_EQ(xml.find("light-heavy", finalBar + 1), std::string::npos);
}

} // namespace
} // namespace tamboro
