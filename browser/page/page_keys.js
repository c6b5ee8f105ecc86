// Which key presses are the program's. The program takes the keys while it has the focus (the
// canvas, the page itself, or the field that a phone's keyboard types into); the browser keeps
// its reload, zoom, find, history, full-screen and developer keys, which the program never
// needs, and Shift+Tab, which leads out of the canvas to the page's links and buttons.
'use strict';

const zoomCodes = ['Equal', 'Minus', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0'];
const historyCodes = ['ArrowLeft', 'ArrowRight', 'Home'];
// Find next, reload, the address bar, caret browsing, full screen, the developer tools.
const browserFunctionKeys = ['F3', 'F5', 'F6', 'F7', 'F11', 'F12'];

function browserKeeps(event) {
  const code = event.code, ctrl = event.ctrlKey, alt = event.altKey, shift = event.shiftKey;
  if (browserFunctionKeys.includes(code)) return !(ctrl && (code === 'F11' || code === 'F12'));  // Ctrl+F11/F12: the pace
  if (code === 'BrowserBack' || code === 'BrowserForward' || code === 'BrowserRefresh') return true;
  if (alt && !ctrl) return historyCodes.includes(code);
  if (ctrl) return code === 'KeyR' || code === 'KeyF' || code === 'KeyG' || zoomCodes.includes(code)
    || (shift && (code === 'KeyI' || code === 'KeyJ'));
  return shift && code === 'Tab';
}

function programHasFocus(focusable) {
  const active = document.activeElement;
  return !active || active === document.body || focusable.includes(active);
}
