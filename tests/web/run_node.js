// Runs the web build headless under node, in the current directory, with its exit code:
//   node --no-experimental-fetch run_node.js build-web/page/velmorix.js --headless ARGS...
'use strict';
const path = require('path');
const createVelmorix = require(path.resolve(process.argv[2]));
createVelmorix({
  arguments: process.argv.slice(3),
  quit: (code) => process.exit(code),
  onExit: (code) => process.exit(code),
}).catch((error) => {
  console.error(error);
  process.exit(70);
});
