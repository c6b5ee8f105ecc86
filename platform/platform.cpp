// Power on and off: a fresh machine, and the back end that main chose.
#include "platform/platform.h"

#include "platform/backend.h"
#include "platform/governor.h"
#include "platform/machine.h"
#include "platform/video.h"

Machine machine;
std::unique_ptr<Backend> backend;

void platform_start(const PlatformConfig& config, BackendMaker make_backend) {
  platform_stop();
  machine = Machine{};
  machine.config = config;
  allocate_video_memory();
  if (config.vesa) {
    machine.vbe_mode_list = config.vesa_modes;
    machine.vbe_mode_list.push_back(0xFFFF);
  }
  bios_set_mode(3);
  backend = make_backend();
  governor_start();
}

void platform_stop() {
  if (!backend) return;
  std::unique_ptr<Backend> stopping = std::move(backend);  // gone even when its last write fails
  stopping->stop();
}
