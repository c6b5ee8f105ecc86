// The page around the program: its options, loading, starting and starting again, the saved
// files, the canvas's scaling and the messages that stand where the picture would be.
'use strict';

const byId = (id) => document.getElementById(id);
const canvas = byId('screen'), stage = byId('stage'), typing = byId('typing');
const options = readOptions(location.search);
const saved = new Map();  // every file saved since the page was loaded, name to bytes
const speaker = makeSpeaker();
let program = null;       // the module running now
let compiled = null;      // the program's code, compiled once for every start
let failed = false;

function press(code, text, modifiers) {
  if (program) program.velmorix.press(code, text, modifiers);
}

// Pixels the page shows at 1:1 or larger stay sharp; a mode larger than the canvas on the page
// is scaled down smoothly; or as the user chose.
function fitRendering() {
  const shown = canvas.getBoundingClientRect(), scale = devicePixelRatio;
  const fewer = shown.width * scale < canvas.width - 0.5 || shown.height * scale < canvas.height - 0.5;
  const choice = byId('scaling').value;
  canvas.classList.toggle('smooth', choice === 'smooth' || (choice === 'auto' && fewer));
}

// A zoom, or a move to a screen of another density.
function watchScale() {
  matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', () => {
    fitRendering();
    watchScale();
  }, { once: true });
}

let frameSize = '';
function framed(width, height) {
  byId('loading').hidden = true;
  if (frameSize === width + 'x' + height) return;
  frameSize = width + 'x' + height;
  fitRendering();
}

function offer(name, bytes) {
  saved.set(name, bytes);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/gif' }));
  link.download = name;
  link.textContent = name;
  byId('saved').append(link);
  link.click();
}

// A message where the picture would be: why the program cannot run, and what to do.
function showProblem(text, defaultsHref) {
  failed = true;
  byId('loading').hidden = true;
  byId('message').textContent = text;
  byId('defaults').hidden = !defaultsHref;
  if (defaultsHref) byId('defaults').href = defaultsHref;
  document.body.classList.add('refused');
  if (defaultsHref) byId('defaults').focus();
}

// The first line the program writes to stderr: why it refused, if it did. The command line's
// usage after it means nothing on a page. The figures of ?stats are ordinary lines.
let message = null, usage = false;
function printErr(text) {
  if (text.startsWith('stats:')) {
    console.log(text);
    return;
  }
  if (text.startsWith('usage:')) usage = true;
  if (usage) return;
  if (message === null) message = text;
  console.error(text);
}

function ended(status) {
  byId('loading').hidden = true;
  program = null;
  controls.paused(false);
  if (status !== 0 && message !== null) {
    showProblem(message, defaultsAddress(options));
    return;
  }
  document.body.classList.add('ended');
  // Enter starts again; a phone's keyboard that is up stays up for the next start.
  if (document.activeElement !== typing) byId('again').focus();
}

function programArguments() {
  const args = [];
  if (options.automatic) args.push('a');
  if (options.speed) args.push('--speed=' + options.speed);
  if (options.stats) args.push('--stats');  // a line on the console after each picture
  return args;
}

function progress(received, length) {
  byId('loading').textContent = 'Loading\u2026 ' + kilobytes(received) + (length ? ' of ' + kilobytes(length) : '');
}

// Compiled once; each start instantiates it afresh.
function instantiate(imports, done) {
  const ready = compiled
    ? Promise.resolve(compiled)
    : compileProgram(progress).then((module) => (compiled = module));
  ready.then((module) => WebAssembly.instantiate(module, imports))
    .then((instance) => done(instance, compiled))
    .catch((error) => showProblem(wasmFailure(error)));
  return {};
}

function start() {
  if (failed) return;
  const typingWasUp = document.activeElement === typing;
  document.body.classList.remove('ended');
  message = null;
  usage = false;
  program = {
    canvas: canvas,
    arguments: programArguments(),
    clickIsKey: options.automatic,  // a click goes on to the next picture
    // The names go on counting across restarts: the files saved so far are there again.
    files: saved,
    speaker: speaker,
    takesKey: (event) => programHasFocus([canvas, typing]) && !browserKeeps(event),
    instantiateWasm: instantiate,
    onFileWritten: offer,
    onFrame: framed,
    onExit: ended,
    onAbort: (what) => showProblem('The program stopped with an error (' + what + '). Reload the page to start it again.'),
    onFullScreen: toggleFullScreen,
    onPaused: (held) => controls.paused(held),
    onTitle: (title) => controls.pace(title),
    print: (text) => console.log(text),
    printErr: printErr,
  };
  createVelmorix(program).catch((error) => showProblem('The program could not start: ' + error + '.'));
  // A phone's keyboard that was up stays up.
  (typingWasUp ? typing : canvas).focus();
}

const toggleFullScreen = attachFullScreen(stage, byId('note'), () => {
  if (document.activeElement !== typing) canvas.focus();
});
const controls = attachControls({ speaker, press, toggleFullScreen, fitRendering });
attachTouchKeys(press);
new ResizeObserver(fitRendering).observe(canvas);
watchScale();
if (options.automatic) document.body.classList.add('automatic');
byId('again').addEventListener('click', start);
byId('again').addEventListener('mousedown', (event) => event.preventDefault());  // the focus stays

if (options.error) showProblem(options.error, defaultsAddress(options));
else if (loadingFailure()) showProblem(loadingFailure());
else loadScript('velmorix.js', start, showProblem);
