/*
 * Checks edits to one sequencer's notes, enable state, gate and gain, and stages those it accepts.
 * An accepted edit changes the main thread's copy and raises that property's own flag; no method
 * here lowers a flag, so edits gather until the next flush. Notes added after construction pass
 * through AddNote, which leaves the key and step ranges to CheckNote.
 */
#include "platform/sequencer/step_sequencer.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tamboro::platform {

StepSequencer::StepSequencer(int index, const KitSequencer& authored,
                             std::bitset<128> keysWithSound)
    : index_(index), name_(authored.name), length_(authored.length),
      stepsPerBeat_(authored.stepsPerBeat), keysWithSound_(keysWithSound), gain_(authored.gain) {
    // Authored notes enter without CheckNote, and notesChanged_ stays false, so they do not count
    // as a staged change.
    for (const SequencerNote& note : authored.notes) {
        notes_.Add(note);
    }
}

bool StepSequencer::CheckNote(int key, float startStep, float endStep) const {
    // Must precede the bitset lookup below, since std::bitset::test throws for a position of 128
    // or more.
    if (key < 0 || key > 127) {
        Log::Warning(fmt::format("sequencer \"{}\": note key [{}] is outside 0..127; note ignored",
                                 name_, key));
        return false;
    }
    // With a length of 16, step 15.5 passes and 16.0 is refused.
    if (!std::isfinite(startStep) || startStep < 0.0f || startStep >= static_cast<float>(length_)) {
        Log::Warning(fmt::format(
            "sequencer \"{}\": note start step [{}] is outside 0..{} (below the length); note "
            "ignored",
            name_, startStep, length_));
        return false;
    }
    if (!std::isfinite(endStep)) {
        Log::Warning(fmt::format(
            "sequencer \"{}\": note end step [{}] is not a number; note ignored", name_, endStep));
        return false;
    }
    // A key without sound only draws a warning; the note is still accepted.
    if (!keysWithSound_.test(static_cast<std::size_t>(key))) {
        Log::Warning(fmt::format(
            "sequencer \"{}\": key [{}] has no sound in the kit map; the note stays silent", name_,
            key));
    }
    return true;
}

void StepSequencer::Clear() {
    notes_.Clear();
    notesChanged_ = true;
}

bool StepSequencer::AddNote(int key, float startStep, float endStep, float velocity) {
    if (!CheckNote(key, startStep, endStep)) {
        return false;
    }
    // std::clamp would pass NaN through, while an infinite velocity simply becomes 0 or 1.
    if (std::isnan(velocity)) {
        Log::Warning(
            fmt::format("sequencer \"{}\": note velocity is not a number; note ignored", name_));
        return false;
    }
    if (!notes_.Add(SequencerNote{key, startStep, endStep, std::clamp(velocity, 0.0f, 1.0f)})) {
        Log::Warning(fmt::format("sequencer \"{}\" holds at most {} notes; note ignored", name_,
                                 NoteList::kCapacity));
        return false;
    }
    notesChanged_ = true;
    return true;
}

void StepSequencer::ReplaceNotes(const NoteList& notes) {
    Clear();
    // A refused note is skipped and the rest still go in.
    for (const SequencerNote& note : notes) {
        AddNote(note.key, note.startStep, note.endStep, note.velocity);
    }
}

void StepSequencer::SetEnabled(bool enabled) {
    // Compared with the staged value, so repeating a state raises no flag.
    if (enabled != enabled_) {
        enabled_ = enabled;
        enabledChanged_ = true;
    }
}

void StepSequencer::SetGate(const BarGate& gate) {
    if (gate != gate_) {
        gate_ = gate;
        gateChanged_ = true;
    }
}

void StepSequencer::SetGain(float gain) {
    // NaN would slip past both range comparisons, hence isfinite.
    if (!std::isfinite(gain) || gain < 0.0f || gain > 4.0f) {
        Log::Warning(fmt::format("sequencer \"{}\": gain [{}] is outside 0..4; gain unchanged",
                                 name_, gain));
        return;
    }
    gain_ = gain;
    gainChanged_ = true;
}

} // namespace tamboro::platform
