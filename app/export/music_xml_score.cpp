/*
 * Writes a bar as MusicXML text, with the hi-hat as one voice and snare and kick together as the
 * other. Each quarter of a voice is first cut into rests and notes, then beamed, then printed. In
 * every measure the upper voice is written whole, time is moved back by a full measure, and the
 * lower voice is written over it. The note lengths therefore have to add up to exactly one measure
 * per voice.
 */
#include "app/export/music_xml_score.h"

#include "app/model/onset_codes.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <vector>

namespace tamboro {
namespace {

constexpr int kDivisions = 4; // per quarter note: one division is a sixteenth
constexpr int kMeasureDivisions = 4 * kDivisions;

enum class Voice { upper, lower };

// A drum of the kit as the score names and places it.
struct ScoreDrum {
    // PartList declares this id and each note's instrument element refers to it, so both must come
    // from the same constant.
    const char* id;
    const char* name;
    int gmNote;
    // Step and octave go out as display-step and display-octave: they choose a place on the staff,
    // not a sounding pitch.
    const char* step;
    int octave;
};

constexpr ScoreDrum kKick{"P1-I36", "Kick", 36, "F", 4};
constexpr ScoreDrum kSnare{"P1-I38", "Snare", 38, "C", 5};
constexpr ScoreDrum kHihat{"P1-I42", "Closed Hi-Hat", 42, "G", 5};

// One note or rest of a voice within a quarter.
struct ScoreEvent {
    int slot = 0;
    int length = 0; // in sixteenths, 1..4
    bool rest = false;
    std::vector<const ScoreDrum*> drums; // the chord, top down; empty for a rest
    std::string beam1;                   // MusicXML beam values, empty when none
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

OnsetSet OnsetsOf(const Bar& bar, BeatType voice, std::size_t quarter) {
    OnsetSet onsets;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        onsets[slot] = IsStroke(bar.Row(voice)[quarter * SLOTS_PER_QUARTER + slot]);
    }
    return onsets;
}

// The index counts slots over the whole bar. For the upper voice the hi-hat is returned without
// looking at the slot, so call this only where the voice has an onset. Snare is added before kick,
// which keeps the chord top down.
std::vector<const ScoreDrum*> DrumsAt(const Bar& bar, Voice voice, std::size_t index) {
    if (voice == Voice::upper) {
        return {&kHihat};
    }
    std::vector<const ScoreDrum*> drums;
    if (IsStroke(bar.snare[index])) {
        drums.push_back(&kSnare);
    }
    if (IsStroke(bar.kick[index])) {
        drums.push_back(&kKick);
    }
    return drums;
}

// Primary beam over every note of a quarter once there are two; the secondary beam joins
// neighbouring sixteenths, and a lone sixteenth gets a hook towards the group's inside.
void Beam(std::vector<ScoreEvent>& events) {
    // These point into the caller's vector, so it must not grow while they are in use.
    std::vector<ScoreEvent*> notes;
    for (ScoreEvent& event : events) {
        if (!event.rest) {
            notes.push_back(&event);
        }
    }
    // A lone note keeps both beam strings empty, and AppendEvent then writes no beam for it.
    if (notes.size() < 2) {
        return;
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        notes[i]->beam1 = i == 0 ? "begin" : i + 1 == notes.size() ? "end" : "continue";
        if (notes[i]->length != 1) {
            continue;
        }
        // Only direct neighbours of length 1 share the second beam. Lengths 2, 1, 1 give the
        // sixteenths "begin" and "end"; lengths 3, 1 leave the last one a backward hook; lengths
        // 1, 2, 1 give a forward hook and a backward hook.
        const bool before = i > 0 && notes[i - 1]->length == 1;
        const bool after = i + 1 < notes.size() && notes[i + 1]->length == 1;
        notes[i]->beam2 = before && after ? "continue"
                          : before        ? "end"
                          : after         ? "begin"
                          : i == 0        ? "forward hook"
                                          : "backward hook";
    }
}

// Cuts one quarter into events whose lengths sum to four sixteenths. Onsets on slots 1 and 2 give
// a rest of 1, a note of 1 and a note of 2. Without onsets the result is a single rest of 4.
std::vector<ScoreEvent> QuarterEvents(const Bar& bar, Voice voice, std::size_t quarter) {
    const OnsetSet onsets = voice == Voice::upper ? OnsetsOf(bar, BeatType::hihat, quarter)
                                                  : OnsetsOf(bar, BeatType::snare, quarter) |
                                                        OnsetsOf(bar, BeatType::kick, quarter);
    std::vector<ScoreEvent> events;
    int slot = 0;
    while (slot < static_cast<int>(SLOTS_PER_QUARTER) && !onsets[static_cast<std::size_t>(slot)]) {
        ++slot;
    }
    if (slot > 0) {
        ScoreEvent rest;
        rest.length = slot;
        rest.rest = true;
        events.push_back(std::move(rest));
    }
    while (slot < static_cast<int>(SLOTS_PER_QUARTER)) {
        // The note is held up to the next onset or the end of the quarter, so no rest can follow a
        // note within a quarter.
        int next = slot + 1;
        while (next < static_cast<int>(SLOTS_PER_QUARTER) &&
               !onsets[static_cast<std::size_t>(next)]) {
            ++next;
        }
        const std::size_t index = quarter * SLOTS_PER_QUARTER + static_cast<std::size_t>(slot);
        ScoreEvent note;
        note.slot = slot;
        note.length = next - slot;
        note.drums = DrumsAt(bar, voice, index);
        events.push_back(std::move(note));
        slot = next;
    }
    Beam(events);
    return events;
}

// The note type and whether it is dotted, for a length of 1..4 sixteenths.
std::pair<const char*, bool> TypeOf(int length) {
    switch (length) {
    case 1:
        return {"16th", false};
    case 2:
        return {"eighth", false};
    case 3:
        return {"eighth", true};
    // Length 4, a whole quarter.
    default:
        return {"quarter", false};
    }
}

// MusicXML fixes the order of a note's children: chord, pitch or rest, duration, instrument,
// voice, type, dot, stem, notehead, beam. Keep that order when adding an element. The event's
// length serves directly as the duration because one division is a sixteenth.
void AppendEvent(std::string& out, const ScoreEvent& event, Voice voice) {
    const auto [type, dotted] = TypeOf(event.length);
    const int voiceNumber = voice == Voice::upper ? 1 : 2;
    const auto tail = [&](std::string& note) {
        note +=
            fmt::format("        <voice>{}</voice>\n        <type>{}</type>\n", voiceNumber, type);
        if (dotted) {
            note += "        <dot/>\n";
        }
    };
    if (event.rest) {
        // Rests sit where the app draws them: the hi-hat's above the staff, the lower
        // voice's low in it.
        std::string note = fmt::format(
            "      <note>\n        <rest><display-step>G</display-step>"
            "<display-octave>{}</display-octave></rest>\n        <duration>{}</duration>\n",
            voice == Voice::upper ? 5 : 4, event.length);
        tail(note);
        out += note + "      </note>\n";
        return;
    }
    for (std::size_t i = 0; i < event.drums.size(); ++i) {
        const ScoreDrum& drum = *event.drums[i];
        std::string note = "      <note>\n";
        // Marks the note as starting together with the one before it. Without it the kick would
        // follow the snare and the measure would run too long.
        if (i > 0) {
            note += "        <chord/>\n";
        }
        note += fmt::format("        <unpitched><display-step>{}</display-step>"
                            "<display-octave>{}</display-octave></unpitched>\n"
                            "        <duration>{}</duration>\n        <instrument id=\"{}\"/>\n",
                            drum.step, drum.octave, event.length, drum.id);
        tail(note);
        note += fmt::format("        <stem>{}</stem>\n", voice == Voice::upper ? "up" : "down");
        // Compares addresses, which works because the chord holds pointers to the constants
        // themselves, not copies.
        if (&drum == &kHihat) {
            note += "        <notehead>x</notehead>\n";
        }
        // The first note carries the beams for its whole chord.
        if (i == 0 && !event.beam1.empty()) {
            note += fmt::format("        <beam number=\"1\">{}</beam>\n", event.beam1);
        }
        if (i == 0 && !event.beam2.empty()) {
            note += fmt::format("        <beam number=\"2\">{}</beam>\n", event.beam2);
        }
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

std::string FirstMeasureHead(const ScoreHeading& heading) {
    // A tempo of 92.6 becomes 93 in both the printed mark and the playback tempo.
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
                       kDivisions, bpm, bpm);
}

std::string PartList() {
    // Gathered apart because the format wants all score-instrument elements before the first
    // midi-instrument.
    std::string instruments;
    std::string midi;
    for (const ScoreDrum* drum : {&kKick, &kSnare, &kHihat}) {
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
    out += PartList();
    out += "  <part id=\"P1\">\n";
    // A count of zero or less still gives one measure, which then carries both the head and the
    // final barline.
    const int measures = std::max(heading.bars, 1);
    for (int measure = 1; measure <= measures; ++measure) {
        out += fmt::format("    <measure number=\"{}\">\n", measure);
        // Divisions, clef and tempo stay in force until changed, so later measures leave them out.
        if (measure == 1) {
            out += FirstMeasureHead(heading);
        }
        AppendVoice(out, bar, Voice::upper);
        // Moves time back 16 divisions to the start of the measure; otherwise the lower voice
        // would come after the upper one.
        out += fmt::format("      <backup><duration>{}</duration></backup>\n", kMeasureDivisions);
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
