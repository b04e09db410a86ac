#include "app/export/music_xml_score.h"

#include "app/model/onset_codes.h"
#include "app/model/variation_feel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <vector>

namespace tamboro {
namespace {

// Per quarter note: a sixteenth is 3 divisions and a triplet eighth 4, both exact.
constexpr int DIVISIONS = 12;
constexpr int MEASURE_DIVISIONS = 4 * DIVISIONS;

using Voice = NotatedVoice;

// A drum of the kit as the score names and places it, in the common percussion key.
struct ScoreDrum {
    Drum drum;
    const char* id;
    const char* name;
    int gmNote;
    const char* step;
    int octave;
    const char* notehead; // empty: the normal head
};

// Listed top down, the order a chord is written in. The General MIDI notes are the kit's.
constexpr std::array<ScoreDrum, DRUM_COUNT> DRUMS = {{
    {Drum::crash, "P1-I49", "Crash Cymbal", 49, "A", 5, "x"},
    {Drum::hihat, "P1-I42", "Closed Hi-Hat", 42, "G", 5, "x"},
    {Drum::hihatOpen, "P1-I46", "Open Hi-Hat", 46, "G", 5, "x"},
    {Drum::ride, "P1-I51", "Ride Cymbal", 51, "F", 5, "x"},
    {Drum::rideBell, "P1-I53", "Ride Bell", 53, "F", 5, "diamond"},
    {Drum::highTom, "P1-I47", "High Tom", 47, "E", 5, ""},
    {Drum::midTom, "P1-I45", "Mid Tom", 45, "D", 5, ""},
    {Drum::snare, "P1-I38", "Snare", 38, "C", 5, ""},
    {Drum::crossStick, "P1-I37", "Side Stick", 37, "C", 5, "circle-x"},
    {Drum::floorTom, "P1-I41", "Floor Tom", 41, "A", 4, ""},
    {Drum::kick, "P1-I36", "Kick", 36, "F", 4, ""},
    {Drum::hihatFoot, "P1-I44", "Pedal Hi-Hat", 44, "D", 4, "x"},
}};

// One stroke of a chord: the drum, how it is struck, and whether it is a closed hi-hat
// right after an open one (marked "+").
struct ScoreStroke {
    const ScoreDrum* drum = nullptr;
    Hit hit = Hit::normal;
    bool closesOpenHihat = false;
};

// Where a note or rest of a triplet's "3" (three in the time of two) stands in it.
enum class TupletMark { none, inside, start, stop };

// One note or rest of a voice within a quarter.
struct ScoreEvent {
    int slot = 0;
    int length = 0; // in slots of its grid: sixteenths 1..4, or triplet eighths 1..3
    BeatGrid grid = BeatGrid::sixteenths;
    bool rest = false;
    TupletMark tuplet = TupletMark::none;
    bool tupletBracket = false;       // the "3" of an unbeamed triplet takes a bracket
    std::vector<ScoreStroke> strokes; // the chord, top down; empty for a rest
    std::string beam1;                // MusicXML beam values, empty when none
    std::string beam2;
};

// Makes text fit for element content. The input is read once, character by character, so the
// ampersands of the replacements are not escaped again.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

OnsetSet VoiceOnsetsOf(const Bar& bar, Voice voice, std::size_t quarter) {
    OnsetSet onsets;
    for (const Drum drum : ALL_DRUMS) {
        if (VoiceOf(drum) != voice) {
            continue;
        }
        for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
            onsets[slot] =
                onsets[slot] || IsHit(bar.Hits(drum)[quarter * SLOTS_PER_QUARTER + slot]);
        }
    }
    return onsets;
}

// True when the hi-hat stroke by stick before slot `index` (going round the bar, which
// repeats) was an open one.
bool FollowsOpenHihat(const Bar& bar, std::size_t index) {
    for (std::size_t back = 1; back < SLOTS_PER_BAR; ++back) {
        const std::size_t slot = (index + SLOTS_PER_BAR - back) % SLOTS_PER_BAR;
        if (IsHit(bar.Hits(Drum::hihatOpen)[slot])) {
            return true;
        }
        if (IsHit(bar.Hits(Drum::hihat)[slot]) || IsHit(bar.Hits(Drum::hihatFoot)[slot])) {
            return false;
        }
    }
    return false;
}

std::vector<ScoreStroke> StrokesAt(const Bar& bar, Voice voice, std::size_t index) {
    std::vector<ScoreStroke> strokes;
    for (const ScoreDrum& drum : DRUMS) {
        const Hit hit = bar.Hits(drum.drum)[index];
        if (VoiceOf(drum.drum) == voice && IsHit(hit)) {
            strokes.push_back(
                {&drum, hit, drum.drum == Drum::hihat && FollowsOpenHihat(bar, index)});
        }
    }
    return strokes;
}

// Primary beam over every note of a quarter once there are two; the secondary beam joins
// neighbouring sixteenths, and a lone sixteenth gets a hook towards the group's inside.
void Beam(std::vector<ScoreEvent>& events) {
    std::vector<ScoreEvent*> notes;
    for (ScoreEvent& event : events) {
        if (!event.rest) {
            notes.push_back(&event);
        }
    }
    if (notes.size() < 2) {
        return;
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        notes[i]->beam1 = i == 0 ? "begin" : i + 1 == notes.size() ? "end" : "continue";
        // A triplet's shortest note is an eighth: one beam.
        if (notes[i]->length != 1 || notes[i]->grid == BeatGrid::triplets) {
            continue;
        }
        const bool before = i > 0 && notes[i - 1]->length == 1;
        const bool after = i + 1 < notes.size() && notes[i + 1]->length == 1;
        notes[i]->beam2 = before && after ? "continue"
                          : before        ? "end"
                          : after         ? "begin"
                          : i == 0        ? "forward hook"
                                          : "backward hook";
    }
}

// Marks the notes and rests of a triplet quarter as one "3": beamed when they are all
// eighths, else bracketed.
void MarkTriplet(std::vector<ScoreEvent>& events) {
    bool beamed = true;
    int notes = 0;
    for (const ScoreEvent& event : events) {
        beamed = beamed && (event.rest || event.length == 1);
        notes += event.rest ? 0 : 1;
    }
    beamed = beamed && notes >= 2;
    for (std::size_t i = 0; i < events.size(); ++i) {
        ScoreEvent& event = events[i];
        event.tuplet = i == 0                   ? TupletMark::start
                       : i + 1 == events.size() ? TupletMark::stop
                                                : TupletMark::inside;
        event.tupletBracket = !beamed;
        if (!beamed) {
            event.beam1.clear();
        }
    }
}

std::vector<ScoreEvent> QuarterEvents(const Bar& bar, Voice voice, std::size_t quarter) {
    const BeatGrid grid = bar.grids[quarter];
    const int slots = static_cast<int>(SlotsOf(grid));
    const OnsetSet onsets = VoiceOnsetsOf(bar, voice, quarter);
    // A triplet quarter that strikes only on the beat, or never, is a plain quarter.
    const bool triplet = grid == BeatGrid::triplets && (onsets.to_ulong() & ~1UL) != 0;
    std::vector<ScoreEvent> events;
    int slot = 0;
    while (slot < slots && !onsets[static_cast<std::size_t>(slot)]) {
        ++slot;
    }
    if (!triplet && grid == BeatGrid::triplets) {
        ScoreEvent whole;
        whole.length = static_cast<int>(SLOTS_PER_QUARTER);
        whole.rest = slot == slots;
        if (!whole.rest) {
            whole.strokes = StrokesAt(bar, voice, quarter * SLOTS_PER_QUARTER);
        }
        events.push_back(std::move(whole));
        return events;
    }
    if (slot > 0) {
        ScoreEvent rest;
        rest.length = slot;
        rest.grid = grid;
        rest.rest = true;
        events.push_back(std::move(rest));
    }
    while (slot < slots) {
        int next = slot + 1;
        while (next < slots && !onsets[static_cast<std::size_t>(next)]) {
            ++next;
        }
        const std::size_t index = quarter * SLOTS_PER_QUARTER + static_cast<std::size_t>(slot);
        ScoreEvent note;
        note.slot = slot;
        note.length = next - slot;
        note.grid = grid;
        note.strokes = StrokesAt(bar, voice, index);
        events.push_back(std::move(note));
        slot = next;
    }
    Beam(events);
    if (triplet) {
        MarkTriplet(events);
    }
    return events;
}

// The event's duration in divisions.
int DurationOf(const ScoreEvent& event) {
    if (event.grid == BeatGrid::triplets && event.tuplet != TupletMark::none) {
        return event.length * DIVISIONS / static_cast<int>(TRIPLET_SLOTS);
    }
    return event.length * DIVISIONS / static_cast<int>(SLOTS_PER_QUARTER);
}

// The note type and whether it is dotted, for a length of 1..4 sixteenths, or of 1..2
// triplet eighths under a "3".
std::pair<const char*, bool> TypeOf(const ScoreEvent& event) {
    if (event.tuplet != TupletMark::none) {
        return {event.length == 1 ? "eighth" : "quarter", false};
    }
    switch (event.length) {
    case 1:
        return {"16th", false};
    case 2:
        return {"eighth", false};
    case 3:
        return {"eighth", true};
    default:
        return {"quarter", false};
    }
}

// The start or end of a triplet's "3", as a MusicXML notation; empty inside or outside one.
std::string TupletNotation(const ScoreEvent& event) {
    switch (event.tuplet) {
    case TupletMark::start:
        return fmt::format("          <tuplet type=\"start\" bracket=\"{}\" "
                           "show-number=\"actual\"/>\n",
                           event.tupletBracket ? "yes" : "no");
    case TupletMark::stop:
        return "          <tuplet type=\"stop\"/>\n";
    case TupletMark::none:
    case TupletMark::inside:
        break;
    }
    return {};
}

// Three triplet eighths in the time of two.
constexpr std::string_view TIME_MODIFICATION =
    "        <time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
    "</time-modification>\n";

std::string NotationsElement(const std::string& inner) {
    return inner.empty() ? std::string()
                         : "        <notations>\n" + inner + "        </notations>\n";
}

// The accent (above the upper voice, below the lower) and the open "o" or closed "+" of a
// hi-hat, as MusicXML notations; empty when there is none.
std::string Notations(const ScoreStroke& stroke, Voice voice, const std::string& tuplet) {
    std::string inner = tuplet;
    if (stroke.hit == Hit::accent) {
        inner += fmt::format("          <articulations><accent placement=\"{}\"/>"
                             "</articulations>\n",
                             voice == Voice::upper ? "above" : "below");
    }
    if (stroke.drum->drum == Drum::hihatOpen) {
        inner += "          <technical><open-string placement=\"above\"/></technical>\n";
    } else if (stroke.closesOpenHihat) {
        inner += "          <technical><stopped placement=\"above\"/></technical>\n";
    }
    return NotationsElement(inner);
}

void AppendEvent(std::string& out, const ScoreEvent& event, Voice voice) {
    const auto [type, dotted] = TypeOf(event);
    const int voiceNumber = voice == Voice::upper ? 1 : 2;
    const auto tail = [&](std::string& note) {
        note +=
            fmt::format("        <voice>{}</voice>\n        <type>{}</type>\n", voiceNumber, type);
        if (dotted) {
            note += "        <dot/>\n";
        }
        if (event.tuplet != TupletMark::none) {
            note += TIME_MODIFICATION;
        }
    };
    if (event.rest) {
        // Rests sit where the app draws them: the hi-hat's above the staff, the lower
        // voice's low in it.
        std::string note = fmt::format(
            "      <note>\n        <rest><display-step>G</display-step>"
            "<display-octave>{}</display-octave></rest>\n        <duration>{}</duration>\n",
            voice == Voice::upper ? 5 : 4, DurationOf(event));
        tail(note);
        note += NotationsElement(TupletNotation(event));
        out += note + "      </note>\n";
        return;
    }
    for (std::size_t i = 0; i < event.strokes.size(); ++i) {
        const ScoreStroke& stroke = event.strokes[i];
        const ScoreDrum& drum = *stroke.drum;
        std::string note = "      <note>\n";
        if (i > 0) {
            note += "        <chord/>\n";
        }
        note += fmt::format("        <unpitched><display-step>{}</display-step>"
                            "<display-octave>{}</display-octave></unpitched>\n"
                            "        <duration>{}</duration>\n        <instrument id=\"{}\"/>\n",
                            drum.step, drum.octave, DurationOf(event), drum.id);
        tail(note);
        note += fmt::format("        <stem>{}</stem>\n", voice == Voice::upper ? "up" : "down");
        const std::string head = *drum.notehead != '\0' ? drum.notehead : "normal";
        if (stroke.hit == Hit::ghost) {
            note += fmt::format("        <notehead parentheses=\"yes\">{}</notehead>\n", head);
        } else if (*drum.notehead != '\0') {
            note += fmt::format("        <notehead>{}</notehead>\n", head);
        }
        if (i == 0 && !event.beam1.empty()) {
            note += fmt::format("        <beam number=\"1\">{}</beam>\n", event.beam1);
        }
        if (i == 0 && !event.beam2.empty()) {
            note += fmt::format("        <beam number=\"2\">{}</beam>\n", event.beam2);
        }
        note += Notations(stroke, voice, i == 0 ? TupletNotation(event) : std::string());
        out += note + "      </note>\n";
    }
}

// Four quarters of four sixteenths make 16 divisions, the amount DrumScoreXml backs up between the
// voices.
void AppendVoice(std::string& out, const Bar& bar, Voice voice) {
    for (std::size_t quarter = 0; quarter < QUARTERS_PER_BAR; ++quarter) {
        for (const ScoreEvent& event : QuarterEvents(bar, voice, quarter)) {
            AppendEvent(out, event, voice);
        }
    }
}

// "Swing" above the first measure with the relation a drum book writes beside it, two eighths
// = a triplet's quarter and eighth, as text: readers that take MusicXML 3.1 draw neither the
// metronome-note form of the relation nor the swing element of 4.0 (some refuse the whole file
// over the latter), but they draw the music symbols of the text.
std::string SwingDirection(int swingPercent) {
    if (swingPercent <= STRAIGHT_SWING_PERCENT) {
        return {};
    }
    return R"(      <direction placement="above">
        <direction-type><words font-weight="bold">Swing ♫ = ♩³♪</words></direction-type>
      </direction>
)";
}

std::string FirstMeasureHead(const ScoreHeading& heading) {
    const long bpm = std::lround(heading.bpm);
    return fmt::format(R"(      <attributes>
        <divisions>{}</divisions>
        <key><fifths>0</fifths></key>
        <time><beats>4</beats><beat-type>4</beat-type></time>
        <clef><sign>percussion</sign></clef>
        <staff-details><staff-lines>5</staff-lines></staff-details>
      </attributes>
      <direction placement="above">
        <direction-type>
          <metronome><beat-unit>quarter</beat-unit><per-minute>{}</per-minute></metronome>
        </direction-type>
        <sound tempo="{}"/>
      </direction>
)",
                       DIVISIONS, bpm, bpm) +
           SwingDirection(heading.swingPercent);
}

// The drums the bar strikes, the three of the basic kit always among them, in General MIDI
// order.
std::vector<const ScoreDrum*> UsedDrums(const Bar& bar) {
    std::vector<const ScoreDrum*> drums;
    for (const ScoreDrum& drum : DRUMS) {
        const BarHitRow& hits = bar.Hits(drum.drum);
        const bool basic =
            drum.drum == Drum::kick || drum.drum == Drum::snare || drum.drum == Drum::hihat;
        if (basic || std::any_of(hits.begin(), hits.end(), IsHit)) {
            drums.push_back(&drum);
        }
    }
    std::sort(drums.begin(), drums.end(),
              [](const ScoreDrum* a, const ScoreDrum* b) { return a->gmNote < b->gmNote; });
    return drums;
}

std::string PartList(const Bar& bar) {
    std::string instruments;
    std::string midi;
    for (const ScoreDrum* drum : UsedDrums(bar)) {
        instruments += fmt::format("      <score-instrument id=\"{}\"><instrument-name>{}"
                                   "</instrument-name></score-instrument>\n",
                                   drum->id, drum->name);
        // MIDI-unpitched numbers count from 1.
        midi += fmt::format("      <midi-instrument id=\"{}\"><midi-channel>10</midi-channel>"
                            "<midi-unpitched>{}</midi-unpitched></midi-instrument>\n",
                            drum->id, drum->gmNote + 1);
    }
    return "  <part-list>\n    <score-part id=\"P1\">\n      <part-name>Drum Kit</part-name>\n" +
           instruments + midi + "    </score-part>\n  </part-list>\n";
}

} // namespace

std::string DrumScoreXml(const Bar& bar, const ScoreHeading& heading) {
    std::string out = R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 4.0 Partwise//EN" "http://www.musicxml.org/dtds/partwise.dtd">
<score-partwise version="4.0">
)";
    out += fmt::format("  <work><work-title>{}</work-title></work>\n", Escaped(heading.title));
    out += "  <identification><encoding><software>Tamboro</software></encoding>"
           "</identification>\n";
    out += PartList(bar);
    out += "  <part id=\"P1\">\n";
    const int measures = std::max(heading.bars, 1);
    for (int measure = 1; measure <= measures; ++measure) {
        out += fmt::format("    <measure number=\"{}\">\n", measure);
        if (measure == 1) {
            out += FirstMeasureHead(heading);
        }
        AppendVoice(out, bar, Voice::upper);
        out += fmt::format("      <backup><duration>{}</duration></backup>\n", MEASURE_DIVISIONS);
        AppendVoice(out, bar, Voice::lower);
        if (measure == measures) {
            out += "      <barline location=\"right\"><bar-style>light-heavy</bar-style>"
                   "</barline>\n";
        }
        out += "    </measure>\n";
    }
    out += "  </part>\n</score-partwise>\n";
    return out;
}

} // namespace tamboro
