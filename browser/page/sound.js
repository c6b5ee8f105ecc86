// The PC speaker on the page: one square wave for the page's whole life, across restarts.
// Browsers let sound start only at a user activation: the end of a tap, a click, a key other
// than Esc. A touchstart or an Esc is none: a context made then would stay suspended (and the
// console would say so), so it is made, or resumed, at the first activation that counts.
'use strict';

function makeSpeaker() {
  let audio = null, oscillator = null, gain = null, hz = 0, muted = false;

  function make() {
    if (audio || typeof AudioContext !== 'function') return;
    audio = new AudioContext();
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    gain = audio.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    play();
  }

  function play() {
    if (!audio) return;
    const now = audio.currentTime, on = hz && !muted;
    if (hz) oscillator.frequency.setValueAtTime(hz, now);
    gain.gain.setTargetAtTime(on ? 0.08 : 0, now, 0.003);  // no click at the edges
  }

  function activated() {
    make();
    if (audio && audio.state === 'suspended') audio.resume();
  }

  for (const type of ['pointerup', 'touchend', 'click']) addEventListener(type, activated, true);
  addEventListener('keydown', (event) => { if (event.key !== 'Escape') activated(); }, true);

  return {
    tone(frequency) {
      hz = frequency;
      play();
    },
    get muted() { return muted; },
    set muted(value) {
      muted = value;
      play();
    },
    get state() { return audio ? audio.state : 'none'; },
  };
}
