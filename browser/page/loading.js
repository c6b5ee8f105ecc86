// Loading the program: velmorix.js by a script element, velmorix.wasm fetched by the page so
// that the indicator counts its bytes. Every way this can fail ends in words on the page.
'use strict';

const serverAdvice = 'Open it through a web server: ./scripts/web serves it at http://127.0.0.1:8000/velmorix.html.';

function loadingFailure() {
  if (location.protocol === 'file:')
    return 'This page cannot run from a file (' + location.pathname.split('/').pop() + '): browsers do not let a page '
      + 'opened from the disk load its program. ' + serverAdvice;
  return '';
}

function loadScript(src, loaded, failed) {
  const script = document.createElement('script');
  script.src = src;
  script.onload = loaded;
  script.onerror = () => failed('The program (' + src + ') could not be loaded from the server. '
    + 'Check that it is in the page\u2019s folder and that the connection works, then reload the page.');
  document.head.append(script);
}

function kilobytes(bytes) {
  return Math.round(bytes / 1024) + ' KB';
}

// The program's code, read with its progress shown.
async function fetchProgram(url, progress) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ': the server answered ' + response.status + ' ' + response.statusText);
  // A compressed transfer's length is not the length of what is read.
  const length = response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length'));
  const reader = response.body.getReader(), parts = [];
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    received += value.length;
    progress(received, length);
  }
  const bytes = new Uint8Array(received);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

function compileProgram(progress) {
  return fetchProgram('velmorix.wasm', progress).then((bytes) => WebAssembly.compile(bytes));
}

function wasmFailure(error) {
  return 'The program\u2019s code (velmorix.wasm) could not be loaded or started: ' + (error && error.message || error)
    + '. Reload the page; if it happens again, the server, the browser or an extension may be blocking WebAssembly,'
    + ' or the browser may lack WebAssembly SIMD (Chrome or Edge 91, Firefox 89, Safari 16.4 or later have it).';
}
