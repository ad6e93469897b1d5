// Jyotish: binds the form of its fragment and draws the sidereal chart
// (Lagna, the Moon's rashi and nakshatra, grahas and nodes by bhava) into jy-res.
import { jyotishResult } from '../src/jyotish/jyotish.js';
import { bindOnce, onPageReady, quietly, showResult } from '../src/shared/widget.js';

const val = (id) => {
  const el = document.getElementById(id);
  return el ? el.value : '';
};

function compute() {
  const res = document.getElementById('jy-res');
  if (!res) return;
  res.innerHTML = jyotishResult(window.Natal, { date: val('jy-date'), time: val('jy-time'), lat: val('jy-lat'), lon: val('jy-lon') });
  showResult(res);
}

onPageReady('__velmoJyotishReady', quietly(() => {
  bindOnce(document.getElementById('jy-go'), 'data-jy-bound', compute);
}));
