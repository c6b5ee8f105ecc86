// The speaker's square wave, 16-bit mono, four buffers of 10 ms in flight.
#include "win32/speaker.h"

#include <windows.h>
#include <mmsystem.h>

#include <vector>

namespace {

constexpr int buffers = 4;
// At 44100 samples a second, 441 last 10 ms, so a new tone waits behind at most about 40 ms of
// queued sound.
constexpr int buffer_samples = 441;

}  // namespace

bool Speaker::open() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = static_cast<DWORD>(sample_rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  // Auto-reset: each wait that succeeds consumes the signal.
  HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!ready) return false;
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(ready), 0, CALLBACK_EVENT) !=
      MMSYSERR_NOERROR) {
    CloseHandle(ready);
    return false;
  }
  device_ = device;
  ready_ = ready;
  closing_ = false;
  // Started last, because run reads the device, the event and the closing flag set above.
  thread_ = std::thread(&Speaker::run, this);
  return true;
}

void Speaker::close() {
  // Makes a second call harmless, such as the destructor's after an explicit close.
  if (!device_) return;
  // The flag is set before the event, so the woken thread sees it; the event's handle must outlive
  // the join, since the thread waits on it.
  closing_ = true;
  SetEvent(static_cast<HANDLE>(ready_));
  thread_.join();
  CloseHandle(static_cast<HANDLE>(ready_));
  device_ = ready_ = nullptr;
}

// Whenever waveOut is done with a buffer, it is filled again and sent back.
void Speaker::run() {
  HWAVEOUT device = static_cast<HWAVEOUT>(device_);
  std::vector<std::int16_t> samples(buffers * buffer_samples);
  WAVEHDR headers[buffers] = {};
  for (int i = 0; i < buffers; ++i) {
    headers[i].lpData = reinterpret_cast<LPSTR>(samples.data() + i * buffer_samples);
    headers[i].dwBufferLength = buffer_samples * sizeof(std::int16_t);
    waveOutPrepareHeader(device, &headers[i], sizeof(WAVEHDR));
    // Marked as done so that the loop's first pass fills and queues all four.
    headers[i].dwFlags |= WHDR_DONE;
  }
  while (!closing_.load()) {
    for (WAVEHDR& header : headers) {
      if (!(header.dwFlags & WHDR_DONE)) continue;
      fill(reinterpret_cast<std::int16_t*>(header.lpData), buffer_samples);
      header.dwFlags &= ~WHDR_DONE;
      waveOutWrite(device, &header, sizeof(WAVEHDR));
    }
    WaitForSingleObject(static_cast<HANDLE>(ready_), 100);
  }
  // Reset hands back the buffers still queued; until then they can be neither unprepared nor the
  // device closed.
  waveOutReset(device);
  for (WAVEHDR& header : headers) waveOutUnprepareHeader(device, &header, sizeof(WAVEHDR));
  waveOutClose(device);
}
