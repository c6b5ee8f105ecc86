// The page's address options, read before the program starts: ?a (automatic mode), ?speed=N
// (the pace), ?stats (the program's figures on the console). A switch takes no value, or
// 1/yes/on/true, or 0/no/off/false. Anything else is refused in the page's own words.
'use strict';

const switchValues = new Map([['', true], ['1', true], ['yes', true], ['on', true], ['true', true],
  ['0', false], ['no', false], ['off', false], ['false', false]]);
const optionNames = ['a', 'speed', 'stats'];

// { automatic, speed, stats }, with an error when the address is refused.
function readOptions(search) {
  const query = new URLSearchParams(search), options = { automatic: false, speed: '', stats: false };
  const checked = checkOptions(query, options);
  if (checked) return { error: checked, automatic: query.has('a') && switchValues.get(query.get('a').toLowerCase()) === true };
  return options;
}

function checkOptions(query, options) {
  const seen = new Set();
  for (const [name, value] of query) {
    if (!optionNames.includes(name))
      return 'The address has an option this page does not know: ?' + name + '. It knows ?a, ?speed=N and ?stats.';
    if (seen.has(name)) return 'The address gives ?' + name + ' more than once.';
    seen.add(name);
    if (name === 'speed') {
      if (!speedValid(value))
        return '?speed wants auto, max or a number of steps a second from 100 to 1000000000, not \u2018' + value + '\u2019.';
      options.speed = value;
      continue;
    }
    const on = switchValues.get(value.toLowerCase());
    if (on === undefined)
      return '?' + name + ' is switched on by itself or with 1, yes, on or true, and off with 0, no, off or false, not \u2018' + value + '\u2019.';
    options[name === 'a' ? 'automatic' : 'stats'] = on;
  }
  return '';
}

function speedValid(value) {
  if (value === 'auto' || value === 'max') return true;
  return /^[0-9]{1,12}$/.test(value) && Number(value) >= 100 && Number(value) <= 1000000000;
}

// The address of the defaults: what the user chose as the mode of running stays.
function defaultsAddress(options) {
  return location.pathname + (options.automatic ? '?a' : '');
}
