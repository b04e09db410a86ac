#pragma once

#include "platform/sequencer/bar_gate.h"
#include "platform/sequencer/kit_map.h"
#include "platform/sequencer/note_list.h"

#include <bitset>
#include <string>

namespace tamboro::platform {

/// The main thread's handle of one step sequencer: a loop of `Length()` steps,
/// `StepsPerBeat()` of them per clock beat, that plays its notes through the sampler while
/// enabled. Changes are staged and reach the audio thread together at the next
/// AudioSystem::Flush(), all at one sample: clearing and re-adding a bar never plays half
/// of it. A note's end step is kept but the one-shot sampler ignores it (drums ring out).
/// @code
///   drums.Clear();
///   drums.AddNote(60, 0.0f, 2.0f, 1.0f); // kick on the first sixteenth
///   drums.SetEnabled(true);
/// @endcode
class StepSequencer {
public:
    /// Made by AudioSystem from an authored sequencer; `keysWithSound` marks the kit's keys.
    StepSequencer(int index, const KitSequencer& authored, std::bitset<128> keysWithSound);

    const std::string& Name() const { return name_; }
    int Index() const { return index_; }
    int Length() const { return length_; }
    int StepsPerBeat() const { return stepsPerBeat_; }

    /// Removes every note.
    void Clear();
    /// Adds a note from `startStep` (0 <= startStep < Length()) to `endStep`, velocity 0..1
    /// (outside values are clamped). An invalid note is logged and ignored: returns false.
    bool AddNote(int key, float startStep, float endStep, float velocity);
    /// Replaces all notes at once; each is checked as AddNote checks it.
    void ReplaceNotes(const NoteList& notes);
    /// The notes as staged on the main thread.
    const NoteList& Notes() const { return notes_; }

    /// Sounds only while enabled; disabling fades out its ringing notes within 10 ms.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

    /// Which of its loops sound from the next flush on (all, by default).
    void SetGate(const BarGate& gate);
    const BarGate& Gate() const { return gate_; }

    /// Linear gain of the sequencer's new notes, 0..4.
    void SetGain(float gain);
    float Gain() const { return gain_; }

private:
    friend class AudioSystem;

    bool CheckNote(int key, float startStep, float endStep) const;

    int index_;
    std::string name_;
    int length_;
    int stepsPerBeat_;
    std::bitset<128> keysWithSound_;
    NoteList notes_;
    bool enabled_ = false;
    float gain_ = 1.0f;
    bool notesChanged_ = false;
    bool enabledChanged_ = false;
    bool gainChanged_ = false;
    BarGate gate_;
    bool gateChanged_ = false;
};

} // namespace tamboro::platform
