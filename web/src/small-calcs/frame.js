// Which of the small calculators a page holds, and where each one draws.
//
// The five calculators share one script. Each has its own mount element; a
// page without that mount still gets the calculator when the page address
// names exactly its id ("/<id>/"), and then it draws into the generic mounts.

export const CALCS = [
  { id: "kalkulyator-taro", mount: "taro-calc-root", lead: "Интерактивный расклад карт Таро на Прошлое, Настоящее и Будущее с мгновенной расшифровкой." },
  { id: "vostozhny-goroskop-sovmestimost", mount: "zodiac-compat-root", lead: "Расчет энергетической совместимости 12 знаков восточного календаря и пяти стихий." },
  { id: "bioritmy-raschet", mount: "biorhythm-root", lead: "Физический, эмоциональный и интеллектуальный биоритмы на любой день с графиком." },
  { id: "numerologiya-imeni", mount: "num-name-root", lead: "Определите число имени и фатальные таланты по Пифагорейской нумерологии." },
  { id: "period-9-fen-shui", mount: "p9-fen-shui-root", lead: "Анализ ориентации вашего дома в 9 Периоде Фэн-Шуй для процветания и здоровья." },
];

export const GENERIC_MOUNTS = ['velmo-app-root', 'velmo-calc'];

// The calculator id a page address names: the last non-empty path segment,
// lower-cased, without ".html" ("/kalkulyator-taro/" → "kalkulyator-taro",
// "/calc-widgets/kalkulyator-taro.html" → "kalkulyator-taro").
export function pageCalcId(pathname) {
  const parts = String(pathname || '').split('/').filter(Boolean);
  if (!parts.length) return '';
  let last = parts[parts.length - 1].toLowerCase();
  try { last = decodeURIComponent(last); } catch { /* keep as is */ }
  return last.replace(/\.html?$/, '');
}

// The element the calculator draws into: its own mount, else, when the page
// is this calculator's page, the first generic mount present; else none.
export function findMount(doc, calc, pathname) {
  const own = doc.getElementById(calc.mount);
  if (own) return own;
  if (pageCalcId(pathname) !== calc.id) return null;
  for (const id of GENERIC_MOUNTS) {
    const el = doc.getElementById(id);
    if (el) return el;
  }
  return null;
}
