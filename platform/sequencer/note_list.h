#pragma once

#include <array>
#include <cassert>

namespace tamboro::platform {

/// Most notes one step sequencer holds (a bar of hi-hat, snare and kick needs 48).
inline constexpr int kMaxNotesPerSequencer = 64;

/// One note of a step sequencer. Positions are in the sequencer's own steps; a note may
/// start between two steps.
struct SequencerNote {
    int key = 0;           ///< sampler key of the kit map, 0..127
    float startStep = 0;   ///< first step of the note, 0 <= startStep < length
    float endStep = 0;     ///< end of the note in steps; the one-shot sampler ignores it
    float velocity = 1.0f; ///< 0..1; 0 schedules the note but sounds nothing

    bool operator==(const SequencerNote&) const = default;
};

/// A fixed-capacity list of notes. It never allocates, so a whole list can be copied to the
/// audio thread inside one command.
class NoteList {
public:
    static constexpr int kCapacity = kMaxNotesPerSequencer;

    /// Appends `note`; false (and nothing changes) when the list is full.
    bool Add(const SequencerNote& note) {
        if (size_ == kCapacity) {
            return false;
        }
        notes_[static_cast<std::size_t>(size_++)] = note;
        return true;
    }
    void Clear() { size_ = 0; }

    int Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    const SequencerNote& operator[](int index) const {
        assert(index >= 0 && index < size_);
        return notes_[static_cast<std::size_t>(index)];
    }
    const SequencerNote* begin() const { return notes_.data(); }
    const SequencerNote* end() const { return notes_.data() + size_; }

    bool operator==(const NoteList& other) const {
        if (size_ != other.size_) {
            return false;
        }
        for (int i = 0; i < size_; ++i) {
            if (!((*this)[i] == other[i])) {
                return false;
            }
        }
        return true;
    }

private:
    std::array<SequencerNote, kCapacity> notes_{};
    int size_ = 0;
};

} // namespace tamboro::platform
