/*
 * Records from the default microphone through SDL and passes the samples to the stroke search.
 * SDL's audio thread runs Recorded, which pushes each sample into a lock-free queue and then
 * stamps the block's arrival; Drain empties that queue on the main thread and turns the stamp into
 * the age of the newest sample. The two sides meet in State, whose address SDL holds from Open
 * until the destructor closes the device, so State must live at least that long.
 */
#include "desktop/microphone_capture.h"

#include "platform/sequencer/spsc_queue.h"

#include <SDL.h>
#include <array>
#include <atomic>
#include <fmt/format.h>

namespace tamboro::desktop {
namespace {

constexpr int kCaptureRate = 48000;
// 5.3 ms blocks: short enough that a stroke waits little for its block.
constexpr Uint16 kCaptureBlock = 256;
// Two seconds of audio: the main thread drains every frame, and sleeps far less than this.
constexpr std::size_t kQueueSamples = 2 * kCaptureRate;
constexpr std::size_t kDrainBlock = 1024;

} // namespace

struct MicrophoneCapture::State {
    SDL_AudioDeviceID device = 0;
    bool subsystemUp = false;
    int sampleRate = kCaptureRate;
    platform::SpscQueue<float> samples{kQueueSamples};
    std::atomic<std::uint64_t> dropped{0};
    std::atomic<Uint64> lastBlockCounter{0}; ///< when the last block arrived
};

namespace {

// On SDL's audio thread: never allocates, locks or waits.
void Recorded(void* user, Uint8* stream, int bytes) {
    auto* state = static_cast<MicrophoneCapture::State*>(user);
    const auto* samples = reinterpret_cast<const float*>(stream);
    const auto count = static_cast<std::size_t>(bytes) / sizeof(float);
    for (std::size_t i = 0; i < count; ++i) {
        // A full queue loses the rest of the block, not what is already waiting: a push that fails
        // at index 200 of 256 adds 56 to the count.
        if (!state->samples.TryPush(samples[i])) {
            state->dropped.fetch_add(count - i, std::memory_order_relaxed);
            break;
        }
    }
    // Stored after the pushes with release order, so a Drain that loads this time also finds the
    // block's samples in the queue.
    state->lastBlockCounter.store(SDL_GetPerformanceCounter(), std::memory_order_release);
}

} // namespace

std::unique_ptr<MicrophoneCapture> MicrophoneCapture::Open(std::string& error) {
    auto state = std::make_unique<State>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = fmt::format("no audio system to record from (SDL: {})", SDL_GetError());
        return nullptr;
    }
    state->subsystemUp = true;
    SDL_AudioSpec desired{};
    desired.freq = kCaptureRate;
    desired.format = AUDIO_F32SYS;
    desired.channels = 1;
    desired.samples = kCaptureBlock;
    desired.callback = Recorded;
    // SDL keeps this raw pointer. Moving the unique_ptr later leaves the State where it is, so the
    // pointer stays good.
    desired.userdata = state.get();
    SDL_AudioSpec obtained{};
    // No allowed changes: SDL converts what the device records to mono float at 48 kHz.
    state->device = SDL_OpenAudioDevice(nullptr, 1, &desired, &obtained, 0);
    if (state->device == 0) {
        error = fmt::format("no microphone to record from (SDL: {})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    state->sampleRate = obtained.freq;
    // A device opens paused, so the callback first runs from here on, once sampleRate is set.
    SDL_PauseAudioDevice(state->device, 0);
    return std::make_unique<MicrophoneCapture>(std::move(state));
}

MicrophoneCapture::MicrophoneCapture(std::unique_ptr<State> state) : state_(std::move(state)) {}

MicrophoneCapture::~MicrophoneCapture() {
    // Closing comes first: it ends the callbacks before state_ is freed.
    if (state_->device != 0) {
        SDL_CloseAudioDevice(state_->device);
    }
    if (state_->subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int MicrophoneCapture::SampleRate() const {
    return state_->sampleRate;
}

void MicrophoneCapture::Drain(MicrophoneOnsets& onsets, platform::Input& input) {
    const Uint64 arrived = state_->lastBlockCounter.load(std::memory_order_acquire);
    std::array<float, kDrainBlock> block{};
    std::size_t filled = 0;
    while (const float* sample = state_->samples.Front()) {
        block[filled++] = *sample;
        state_->samples.Pop();
        if (filled == block.size()) {
            onsets.Feed(block.data(), filled);
            filled = 0;
        }
    }
    // Runs even with nothing left over, so a changed gain or threshold is taken up and the stream
    // exists before Queue asks for its level.
    onsets.Feed(block.data(), filled);
    const double age = arrived == 0 ? 0.0
                                    : static_cast<double>(SDL_GetPerformanceCounter() - arrived) /
                                          static_cast<double>(SDL_GetPerformanceFrequency());
    onsets.Queue(input, age);
}

std::uint64_t MicrophoneCapture::Dropped() const {
    return state_->dropped.load(std::memory_order_relaxed);
}

} // namespace tamboro::desktop
