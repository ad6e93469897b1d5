// Jyotish: binds the form of its fragment and draws the sidereal chart
// (Lagna, the Moon's rashi and nakshatra, grahas and nodes by bhava) into jy-res.
import { jyotishResult } from '../src/jyotish/jyotish.js';
import { onPageReady, bindClick, reveal } from '../src/gua/page.js';

const val = (id) => {
  const el = document.getElementById(id);
  return el ? el.value : '';
};

function compute() {
  const res = document.getElementById('jy-res');
  if (!res) return;
  res.innerHTML = jyotishResult(window.Natal, { date: val('jy-date'), time: val('jy-time'), lat: val('jy-lat'), lon: val('jy-lon') });
  reveal(res);
}

onPageReady('__velmoJyotishReady', () => {
  bindClick(document.getElementById('jy-go'), 'data-jy-bound', compute);
});
