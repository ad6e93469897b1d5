// A Date whose calendar getters and setters work in UTC, so that date-fns
// arithmetic (which uses the local-time accessors of the date it is given)
// runs in UTC without the cost of a general time-zone date.

const PAIRS = [
  ['FullYear', 'UTCFullYear'],
  ['Month', 'UTCMonth'],
  ['Date', 'UTCDate'],
  ['Hours', 'UTCHours'],
  ['Minutes', 'UTCMinutes'],
  ['Seconds', 'UTCSeconds'],
  ['Milliseconds', 'UTCMilliseconds'],
];

export class UTCDate extends Date {
  getDay() {
    return this.getUTCDay();
  }

  getTimezoneOffset() {
    return 0;
  }
}

for (const [local, utc] of PAIRS) {
  const get = Date.prototype[`get${utc}`];
  const set = Date.prototype[`set${utc}`];
  Object.defineProperty(UTCDate.prototype, `get${local}`, {
    value: function getter() {
      return get.call(this);
    },
    writable: true,
    configurable: true,
  });
  Object.defineProperty(UTCDate.prototype, `set${local}`, {
    value: function setter(...args) {
      return set.apply(this, args);
    },
    writable: true,
    configurable: true,
  });
}
