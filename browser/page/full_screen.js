// Full screen for the stage (the picture and its controls), never the canvas alone, so that the
// page's own 4:3 fitting holds there too. Where the browser allows it, the keyboard is locked,
// so that Esc reaches the program; holding Esc then leaves full screen.
'use strict';

function attachFullScreen(stage, note, refocus) {
  async function lockKeys() {
    if (!navigator.keyboard || !navigator.keyboard.lock) return false;
    try {
      await navigator.keyboard.lock(['Escape']);
      return true;
    } catch (error) {
      return false;
    }
  }

  async function entered() {
    const locked = await lockKeys();
    stage.dataset.keysLocked = locked ? 'yes' : 'no';
    const touch = matchMedia('(pointer: coarse)').matches || document.body.classList.contains('touched');
    note.textContent = touch ? 'Full screen: the Leave full screen button leaves it.'
      : locked ? 'Full screen: hold Esc, or press Leave full screen, to leave it.'
      : 'Full screen: Esc leaves it (the program does not see that Esc).';
    note.classList.remove('shown');
    void note.offsetWidth;  // the note's fading starts again
    note.classList.add('shown');
  }

  document.addEventListener('fullscreenchange', () => {
    if (document.fullscreenElement === stage) entered();
    else {
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
      delete stage.dataset.keysLocked;
      note.classList.remove('shown');
    }
    refocus();
  });

  return function toggle() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  };
}
