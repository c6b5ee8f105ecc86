// The page's controls beside the picture: sound, pause, the pace, full screen and the scaling.
// A button pressed with the mouse or a finger leaves the focus (and a phone's keyboard) where
// it was; the program's keys go on reaching it.
'use strict';

function attachControls(parts) {
  const { speaker, press, toggleFullScreen, fitRendering } = parts;
  const byId = (id) => document.getElementById(id);
  for (const button of document.querySelectorAll('#controls button'))
    button.addEventListener('mousedown', (event) => event.preventDefault());

  const sound = byId('sound');
  sound.addEventListener('click', () => {
    speaker.muted = !speaker.muted;
    sound.setAttribute('aria-pressed', String(speaker.muted));
    sound.textContent = speaker.muted ? 'Sound off' : 'Sound on';
  });

  let paused = false;
  const pause = byId('pause');
  pause.addEventListener('click', () => press(paused ? '' : 'Pause', '', 0));  // a key of no meaning goes on

  byId('slower').addEventListener('click', () => press('F11', '', 2));  // Ctrl+F11
  byId('faster').addEventListener('click', () => press('F12', '', 2));  // Ctrl+F12
  byId('full').addEventListener('click', toggleFullScreen);
  document.addEventListener('fullscreenchange', () => {
    byId('full').textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  });
  byId('scaling').addEventListener('change', fitRendering);

  return {
    paused(held) {
      paused = held;
      pause.textContent = held ? 'Go on' : 'Pause';
      pause.setAttribute('aria-pressed', String(held));
      byId('paused').hidden = !held;
    },
    // The window's title, which names the pace: "VELMORIX  30000 steps/s".
    pace(title) {
      byId('pace').textContent = title.replace(/^VELMORIX\s+/, '');
    },
  };
}
