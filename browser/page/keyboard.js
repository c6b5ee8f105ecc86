// The page's keys for touch screens: a button that brings up the device's own keyboard, whose
// characters go on to the program as typed keys, and the keys a phone's keyboard lacks. Shown
// where the pointer is coarse, and after the first touch anywhere.
'use strict';

function attachTouchKeys(press) {
  const typing = document.getElementById('typing');
  document.getElementById('keyboard').addEventListener('click', () => typing.focus());
  for (const button of document.querySelectorAll('#touch button[data-code]')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());  // the keyboard stays up
    button.addEventListener('click', () => press(button.dataset.code, ''));
  }
  function forward() {
    for (const character of typing.value) press('', character);
    typing.value = '';
  }
  // A word being composed goes on when it is done.
  typing.addEventListener('input', (event) => { if (!event.isComposing) forward(); });
  typing.addEventListener('compositionend', forward);
  addEventListener('touchstart', () => document.body.classList.add('touched'), { capture: true, passive: true, once: true });
  keepAboveKeyboard();
}

// While the device's keyboard covers part of the screen, the page as high as what it leaves,
// so that the picture stands above it.
function keepAboveKeyboard() {
  if (!window.visualViewport) return;
  const fit = () => {
    const height = visualViewport.height * visualViewport.scale;
    if (height < innerHeight - 1) document.body.style.setProperty('--page-height', height + 'px');
    else document.body.style.removeProperty('--page-height');
    scrollTo(0, 0);
  };
  visualViewport.addEventListener('resize', fit);
  fit();
}
