#pragma once

// Names of the sequencer's types, for headers that hold pointers or references to them and
// need no definitions, and the note list, the small value type such holders keep. The
// definitions are in platform/sequencer.h.

#include "platform/sequencer/note_list.h" // IWYU pragma: export

namespace tamboro::platform {

class AudioSystem;
class OfflineAudio;
class RealtimeAudio;
class StepSequencer;
class TempoClock;
struct BarGate;
struct NoteEvent;

} // namespace tamboro::platform
