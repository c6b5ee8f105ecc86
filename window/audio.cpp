// The speaker's square wave.
#include "window/audio.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {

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
