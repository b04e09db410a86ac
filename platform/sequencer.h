#pragma once

// The audio platform: step sequencers on one shared tempo clock, playing a one-shot
// sampler whose drum sounds are rendered from a General MIDI SoundFont.
//
// Timing model. Beat time is a double in quarter-note beats. A reset sets it to -1; from
// there it advances at the clock's tempo; a tempo change applies from the sample at which
// it arrives and keeps the beat continuous. A sequencer of `length` steps and
// `stepsPerBeat` steps per beat plays its loop for beat >= 0 at step position
// beat × stepsPerBeat mod length. A note starts on the sample nearest to its beat (halves
// round up): after a reset at sample 0, a note at beat b starts at round((b + 1) × 60 /
// tempo × rate), whatever the block size, because onsets are computed from the tempo
// segment's anchor rather than accumulated block by block, and each block is split at
// every note start.
//
// Threads. The main thread stages changes on StepSequencer and TempoClock and sends them
// with AudioSystem::Flush() (once per frame; offline rendering flushes by itself) as one
// batch through a lock-free queue; the audio thread applies a whole batch at one sample.
// The audio thread never allocates, locks, logs or waits. The main thread reads the beat
// time from a snapshot that the audio thread publishes after every block.
//
// Outputs. RealtimeAudio plays through SDL2 (or a silent device when there is none);
// OfflineAudio renders into memory, keeps a log of note starts and writes WAV files.
//
// Typical use:
// @code
//   auto audio = RealtimeAudio::Open(AudioSettings{}, DeviceFallback::Silent);
//   StepSequencer& drums = *audio.Value()->System().Sequencer("drums");
//   TempoClock& clock = audio.Value()->System().Clock();
//   drums.Clear();
//   drums.AddNote(60, 0.0f, 2.0f, 1.0f);
//   clock.Reset();
//   drums.SetEnabled(true);
//   audio.Value()->System().Flush(); // every frame
//   const double beat = clock.BeatTime();
// @endcode

#include "platform/result.h"                   // IWYU pragma: export
#include "platform/sequencer/audio_kit.h"      // IWYU pragma: export
#include "platform/sequencer/audio_system.h"   // IWYU pragma: export
#include "platform/sequencer/kit_map.h"        // IWYU pragma: export
#include "platform/sequencer/note_event.h"     // IWYU pragma: export
#include "platform/sequencer/note_list.h"      // IWYU pragma: export
#include "platform/sequencer/offline_audio.h"  // IWYU pragma: export
#include "platform/sequencer/realtime_audio.h" // IWYU pragma: export
#include "platform/sequencer/step_sequencer.h" // IWYU pragma: export
#include "platform/sequencer/tempo_clock.h"    // IWYU pragma: export
#include "platform/sequencer/wav_stream.h"     // IWYU pragma: export
#include "platform/sequencer/wav_writer.h"     // IWYU pragma: export
