// The speaker's square wave.
#include "window/audio.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {

constexpr float loudness = 0.15f;        // of full scale: a square wave is loud
constexpr double ramp_seconds = 0.004;

void audio_callback(void* speaker, Uint8* stream, int bytes) {
  static_cast<Speaker*>(speaker)->fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void ignore_alsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its complaints about a missing device on stderr, through a handler that SDL
// leaves alone; SDL loads the same library later, with the handler already silent.
void quiet_alsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler) set_handler(ignore_alsa);
}

}  // namespace

bool Speaker::open() {
  quiet_alsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = sample_rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = audio_callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  sample_rate = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Speaker::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

// While a tone is wanted the level rises to full; at silence it falls, the wave going on
// at the last pitch until it is quiet.
void Speaker::fill(float* samples, int count) {
  unsigned target = target_hz_.load(std::memory_order_relaxed);
  if (target != 0) hz_ = target;
  float goal = target != 0 ? loudness : 0.0f;
  float step = static_cast<float>(loudness / (ramp_seconds * sample_rate));
  double advance = static_cast<double>(hz_) / sample_rate;
  for (int i = 0; i < count; ++i) {
    if (level_ < goal) level_ = level_ + step < goal ? level_ + step : goal;
    if (level_ > goal) level_ = level_ - step > goal ? level_ - step : goal;
    samples[i] = phase_ < 0.5 ? level_ : -level_;
    phase_ += advance;
    if (phase_ >= 1.0) phase_ -= static_cast<long>(phase_);
  }
}
